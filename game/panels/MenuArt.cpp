/*
 * Paints the menu pictures pixel by pixel in memory and registers them as sprites. Each public
 * method asks Shared for a path; if nothing is registered there, a painter fills a Canvas, turns
 * it into a sprite, and the result is stored for later calls. The painters work from back to
 * front, so the order of their drawing calls decides what covers what. Nothing depends on time or
 * a global random source, so a given look and seed produce the same picture every time.
 */
#include "game/panels/MenuArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace toyfront {

namespace {

using engine::Color32;

struct Rgb {
    float r, g, b;
};

// A t of 0 gives a and 1 gives b; values outside that range are clamped, so callers cannot
// overshoot. Mixing 0.45 towards black, for instance, keeps 55 percent of each channel.
Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping comes before the cast because a float outside the byte's range must not be converted.
// The added 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
Color32 To32(Rgb c, float a = 1) {
    auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(a)};
}

// A canvas of pixels, row 0 at the bottom (as textures take them).
class Canvas {
public:
    Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<std::size_t>(w * h)) {}
    int w() const { return _w; }
    int h() const { return _h; }
    void Put(int x, int y, Rgb c, float a = 1) {
        // Pixels off the canvas are dropped, so shapes may run over an edge, as snowflakes centred
        // at 0 do.
        if (x < 0 || y < 0 || x >= _w || y >= _h) return;
        Color32& p = _px[static_cast<std::size_t>(y * _w + x)];
        const Rgb under{p.r / 255.f, p.g / 255.f, p.b / 255.f};
        const float alpha = std::clamp(a, 0.f, 1.f);
        // Coverage adds up: painting at 0.5 over a fully transparent pixel gives 0.5, while an
        // opaque pixel stays at 1 whatever is laid over it.
        const float outA = alpha + (p.a / 255.f) * (1 - alpha);
        p = To32(Mix(under, c, alpha), outA);
    }
    void Rect(float x0, float y0, float x1, float y1, Rgb c, float a = 1) {
        // Bounds are truncated and the upper one is excluded, so 16 to 40 fills columns 16 to 39
        // and a neighbour starting at 40 neither overlaps nor leaves a gap.
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) Put(x, y, c, a);
    }
    // A filled disc with a soft one-pixel rim.
    void Disc(float cx, float cy, float r, Rgb c, float a = 1) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // Distance is taken from the pixel's centre, hence the 0.5. With a radius of 14 a
                // pixel at 13.5 is fully painted, one at 14 gets half and one at 14.5 nothing.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                if (d < r + 0.5f) Put(x, y, c, a * std::clamp(r + 0.5f - d, 0.f, 1.f));
            }
    }
    std::shared_ptr<engine::Sprite> ToSprite() const {
        return engine::Sprite::Create(engine::Texture::FromPixels(_w, _h, _px));
    }

private:
    int _w, _h;
    std::vector<Color32> _px;
};

// LoadingBackgrounds fills these fields by position, so reordering the colours here would swap
// them without a compile error.
struct Look {
    Rgb skyTop, skyLow, sun, hillFar, hillNear, tank;
    bool snow;
};

// A toy tank in side view, facing right, its tracks resting on y.
void Tank(Canvas& c, float x, float y, float s, Rgb body) {
    const Rgb dark = Mix(body, {0, 0, 0}, 0.45f);
    c.Rect(x, y, x + 60 * s, y + 12 * s, dark);  // tracks
    // At scale 1 the wheel centres lie at 7, 18.5, 30, 41.5 and 53, evenly spread along the
    // 60-long track.
    for (int i = 0; i < 5; ++i)
        c.Disc(x + (7 + 11.5f * i) * s, y + 6 * s, 4.5f * s, Mix(dark, {0, 0, 0}, 0.3f));
    c.Rect(x + 4 * s, y + 12 * s, x + 56 * s, y + 24 * s, body);                 // hull
    c.Rect(x + 16 * s, y + 24 * s, x + 40 * s, y + 34 * s, body);                // turret
    c.Rect(x + 40 * s, y + 27 * s, x + 72 * s, y + 31 * s, dark);                // barrel
    c.Rect(x + 22 * s, y + 34 * s, x + 26 * s, y + 44 * s, dark);                // aerial
    c.Rect(x + 26 * s, y + 38 * s, x + 34 * s, y + 43 * s, {0.9f, 0.2f, 0.2f});  // pennant
}

std::shared_ptr<engine::Sprite> PaintLoading(const Look& look, unsigned seed) {
    Canvas c(480, 270);
    for (int y = 0; y < c.h(); ++y) {
        const Rgb row = Mix(look.skyLow, look.skyTop, static_cast<float>(y) / static_cast<float>(c.h()));
        for (int x = 0; x < c.w(); ++x) c.Put(x, y, row);
    }
    c.Disc(380, 205, 26, look.sun);
    // A fainter, wider disc makes the halo. Over the sun itself it changes nothing, since the
    // colour is the same.
    c.Disc(380, 205, 38, look.sun, 0.25f);
    // Two rows of rolling hills, far then near.
    auto hill = [&](float base, float amp, float freq, float phase, Rgb col) {
        for (int x = 0; x < c.w(); ++x) {
            const float top =
                base + amp * std::sin(x * freq + phase) + amp * 0.4f * std::sin(x * freq * 2.7f + phase);
            // Each column is 18 percent darker at the bottom and fades to the plain colour at its
            // crest. The body runs only when top is at least 1, so the division by top cannot meet
            // zero.
            for (int y = 0; y < static_cast<int>(top); ++y)
                c.Put(x, y, Mix(col, {0, 0, 0}, 0.18f * (1 - y / top)));
            if (look.snow)
                c.Rect(static_cast<float>(x), top - 4, static_cast<float>(x + 1), top, {0.97f, 0.98f, 1});
        }
    };
    hill(120, 14, 0.018f, static_cast<float>(seed), look.hillFar);
    hill(80, 18, 0.011f, static_cast<float>(seed) * 2.1f + 1, look.hillNear);
    // Toy soldiers on the near hill, and the tank.
    for (int i = 0; i < 6; ++i) {
        const float x = 40.f + 34.f * i;
        // Repeats the main wave of the near hill to find the ground, so base 80, amplitude 18,
        // frequency and phase have to change together with the hill call above. The 4 subtracted
        // sinks the feet into the slope; the tank below does the same with 10.
        const float ground = 80 + 18 * std::sin(x * 0.011f + seed * 2.1f + 1) - 4;
        c.Rect(x, ground, x + 6, ground + 16, Mix(look.tank, {0, 0, 0}, 0.2f));
        c.Disc(x + 3, ground + 19, 3.5f, Mix(look.tank, {1, 1, 1}, 0.15f));
    }
    const float tx = 270;
    Tank(c, tx, 80 + 18 * std::sin(tx * 0.011f + seed * 2.1f + 1) - 10, 1.6f, look.tank);
    if (look.snow) {
        // A small generator of its own, relying on unsigned wrap-around, scatters the flakes
        // identically for the same seed.
        unsigned s = 2166136261u ^ seed;
        for (int i = 0; i < 160; ++i) {
            s = s * 1664525u + 1013904223u;
            const float x = static_cast<float>(s % 480u);
            s = s * 1664525u + 1013904223u;
            const float y = static_cast<float>(s % 270u);
            c.Disc(x, y, 1.3f, {1, 1, 1}, 0.85f);
        }
    }
    return c.ToSprite();
}

std::shared_ptr<engine::Sprite> PaintPack() {
    Canvas c(160, 160);
    const Rgb box{0.86f, 0.22f, 0.24f}, lid{0.93f, 0.3f, 0.3f}, ribbon{1, 0.84f, 0.3f};
    c.Rect(24, 10, 136, 100, box);
    c.Rect(16, 100, 144, 124, lid);
    // Drawn after box and lid so that the ribbon crosses both; the bow's discs and the darker knot
    // follow on top.
    c.Rect(70, 10, 90, 124, ribbon);
    c.Disc(64, 134, 14, ribbon);
    c.Disc(96, 134, 14, ribbon);
    c.Disc(80, 128, 8, Mix(ribbon, {0.6f, 0.4f, 0}, 0.4f));
    // A coin and a heart peeking out: what the pack holds.
    c.Disc(44, 58, 14, {1, 0.82f, 0.2f});
    c.Disc(44, 58, 8, {0.95f, 0.68f, 0.1f});
    c.Disc(112, 62, 8, {1, 0.45f, 0.5f});
    c.Disc(124, 62, 8, {1, 0.45f, 0.5f});
    // Ten one-pixel rows narrow the heart downwards from the two discs: the first spans 104 to 132
    // at height 56, the last 113 to 123 at height 47.
    for (int r = 0; r < 10; ++r) c.Rect(104.f + r, 56.f - r, 132.f - r, 57.f - r, {1, 0.45f, 0.5f});
    return c.ToSprite();
}

template <class Make>
std::shared_ptr<engine::Sprite> Shared(const char* path, Make make) {
    if (engine::Resources::Has<engine::Sprite>(path)) {
        // Resources own the sprite; hand out a non-owning alias that keeps the registry's copy.
        engine::Sprite* found = engine::Resources::Find<engine::Sprite>(path);
        return std::shared_ptr<engine::Sprite>(std::shared_ptr<engine::Sprite>{}, found);
    }
    // The first call returns an owning pointer; later ones get the alias above, which is valid
    // only as long as the registry holds the sprite.
    std::shared_ptr<engine::Sprite> sprite = make();
    sprite->setName(path);
    engine::Resources::Register<engine::Sprite>(path, sprite);
    return sprite;
}

}  // namespace

std::vector<std::shared_ptr<engine::Sprite>> MenuArt::LoadingBackgrounds() {
    // Being static, the table can be used in the painting lambda below without a capture.
    static const Look looks[] = {
        {{0.35f, 0.62f, 0.95f},
         {0.78f, 0.9f, 1},
         {1, 0.95f, 0.6f},
         {0.45f, 0.68f, 0.38f},
         {0.32f, 0.55f, 0.26f},
         {0.36f, 0.45f, 0.26f},
         false},
        {{0.2f, 0.18f, 0.42f},
         {0.98f, 0.6f, 0.36f},
         {1, 0.8f, 0.45f},
         {0.38f, 0.3f, 0.4f},
         {0.24f, 0.2f, 0.28f},
         {0.3f, 0.26f, 0.24f},
         false},
        {{0.55f, 0.68f, 0.85f},
         {0.88f, 0.92f, 0.97f},
         {1, 1, 0.92f},
         {0.8f, 0.85f, 0.92f},
         {0.9f, 0.93f, 0.97f},
         {0.45f, 0.5f, 0.55f},
         true},
    };
    std::vector<std::shared_ptr<engine::Sprite>> out;
    // The index pairs a look with its path, so both arrays need the same order and three entries.
    // The seed i + 1 gives each picture its own hill phases.
    for (unsigned i = 0; i < 3; ++i)
        out.push_back(Shared(kLoadingPaths[i], [i] { return PaintLoading(looks[i], i + 1); }));
    return out;
}

std::shared_ptr<engine::Sprite> MenuArt::Pack() {
    return Shared(kPackPath, [] { return PaintPack(); });
}

}  // namespace toyfront
