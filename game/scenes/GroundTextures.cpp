/*
 * Paints small floor pictures from integer hashes and turns them into repeating textures. Each
 * painter fills a float Picture pixel by pixel, using Noise for broad variation and Hash with Unit
 * for single random values; Make then clamps the floats to bytes and sets up the texture, and Get
 * keeps one per kind. Nothing depends on time or outside state, so a kind comes out the same on
 * each build. The seed arguments keep the patterns independent of each other.
 */
#include "game/scenes/GroundTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace toyfront {

namespace {

constexpr int N = GroundTextures::kSize;

// Mixes two coordinates and a seed into 32 bits. The arithmetic is unsigned, so overflow simply
// wraps; with signed integers it would be undefined.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Maps the low 24 bits, which a float holds exactly, to 0..1. Both ends can occur, so Unit(h) * N
// may equal N and a pixel index made from it needs wrapping.
float Unit(std::uint32_t h) {
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise that wraps every `period` cells, so the picture tiles.
float Noise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // Wraps cell corners into 0..period-1, negative ones too: with period 8, corner 8 becomes 0
    // and corner -1 becomes 7. The last cell therefore blends back into the first.
    auto at = [&](int ix, int iy) {
        return Unit(Hash(static_cast<std::uint32_t>((ix % period + period) % period),
                         static_cast<std::uint32_t>((iy % period + period) % period), seed));
    };
    // Eases the blend so the slope is zero at cell corners and no grid lines show: 0.25 becomes
    // 0.156, 0.5 stays 0.5.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

constexpr std::array<float, 3> kWhite{1.f, 1.f, 1.f};

struct Picture {
    std::vector<std::array<float, 3>> px = std::vector<std::array<float, 3>>(N * N, kWhite);
    std::array<float, 3>& at(int x, int y) {
        // Wraps both coordinates before the row-major lookup, so strokes that run over an edge
        // continue on the opposite side.
        return px[static_cast<std::size_t>(((y % N + N) % N) * N + (x % N + N) % N)];
    }
    // Multiplies what is already there, so overlapping strokes add up. Results may pass 1; Make
    // clamps them.
    void Scale(int x, int y, float r, float g, float b) {
        auto& p = at(x, y);
        p[0] *= r, p[1] *= g, p[2] *= b;
    }
};

Picture Grass() {
    Picture p;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The weights sum to 1, which keeps n between 0.82 and 1.
            const float n = 0.82f + 0.12f * Noise(x / 32.f, y / 32.f, N / 32, 1) +
                            0.06f * Noise(x / 8.f, y / 8.f, N / 8, 2);
            p.at(x, y) = {n * 0.92f, n, n * 0.9f};
        }
    // Blades: short strokes leaning every way, darker at the root, lighter at the tip.
    for (std::uint32_t i = 0; i < 5200; ++i) {
        // The second hash argument numbers the random values of one blade (position, angle,
        // length, tone), so they do not follow each other.
        const float bx = Unit(Hash(i, 0, 3)) * N, by = Unit(Hash(i, 1, 3)) * N;
        const float angle = Unit(Hash(i, 2, 3)) * 6.2831853f;
        const float len = 3.f + 5.f * Unit(Hash(i, 3, 3));
        const float tone = Unit(Hash(i, 4, 3));
        // Steps half a pixel at a time so a stroke has no gaps; a pixel hit twice is scaled twice.
        for (int s = 0; s <= static_cast<int>(len * 2); ++s) {
            const float t = s / (len * 2);
            const int x = static_cast<int>(bx + std::cos(angle) * len * t),
                      y = static_cast<int>(by + std::sin(angle) * len * t);
            // Half the blades darken the lawn, from 0.72 at the root to 0.97 at the tip; the
            // others lighten it, from 1 to 1.14.
            const float k = tone < 0.5f ? 0.72f + 0.25f * t : 1.f + 0.14f * t;
            p.Scale(x, y, k * (tone < 0.5f ? 0.95f : 1.04f), k, k * 0.92f);
        }
    }
    return p;
}

Picture Carpet() {
    Picture p;
    // Tufts of pile on a 4-pixel grid, each a little lighter in its middle, with a soft weave
    // running diagonally and patches worn flatter.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int cx = x / 4, cy = y / 4;
            const float fx = (x % 4) - 1.5f, fy = (y % 4) - 1.5f;
            // Offsets run from -1.5 to 1.5, so the four middle pixels get 0.97 and the corners
            // 0.73.
            const float tuft = 1.f - 0.06f * (fx * fx + fy * fy);
            const float jitter =
                0.9f + 0.1f * Unit(Hash(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), 7));
            // The factor is a quarter of pi, so the weave repeats every 8 pixels and fits the
            // 256-pixel tile exactly.
            const float weave = 0.96f + 0.04f * std::sin((x + y) * 0.785398f);
            const float worn = 0.9f + 0.1f * Noise(x / 64.f, y / 64.f, N / 64, 8);
            const float v = std::clamp(0.78f * tuft * jitter * weave * worn + 0.12f, 0.f, 1.f);
            p.at(x, y) = {v, v, v};
        }
    return p;
}

Picture Floorboards() {
    Picture p;
    // Four boards across the tile, each its own shade, with grain along x and a dark seam.
    for (int y = 0; y < N; ++y) {
        const int board = y / (N / 4);
        const float shade = 0.84f + 0.14f * Unit(Hash(static_cast<std::uint32_t>(board), 0, 11));
        for (int x = 0; x < N; ++x) {
            const float grain =
                0.93f + 0.07f * std::sin(y * 0.9f + 6.f * Noise(x / 32.f, y / 6.f, N / 32, 12));
            float v = shade * grain;
            // The first two rows of each 64-row board form the seam.
            if (y % (N / 4) == 0 || y % (N / 4) == 1) v *= 0.55f;
            // Board ends, staggered per board.
            const int offset = static_cast<int>(Unit(Hash(static_cast<std::uint32_t>(board), 1, 11)) * N);
            // Darkens one column per board: with an offset of 100 that is x = 156.
            if ((x + offset) % N == 0) v *= 0.6f;
            p.at(x, y) = {v, v * 0.97f, v * 0.93f};
        }
    }
    return p;
}

Picture Snow() {
    Picture p;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Wind ripples and soft drifts, blue in the hollows.
            const float drift = Noise(x / 64.f, y / 64.f, N / 64, 21);
            const float ripple =
                0.5f + 0.5f * std::sin(x * 0.1f + y * 0.03f + 4.f * Noise(x / 32.f, y / 32.f, N / 32, 22));
            const float v = 0.86f + 0.08f * drift + 0.04f * ripple;
            p.at(x, y) = {v * 0.96f, v * 0.98f, std::min(1.f, v * 1.02f)};
        }
    for (std::uint32_t i = 0; i < 700; ++i) {
        const int x = static_cast<int>(Unit(Hash(i, 0, 23)) * N),
                  y = static_cast<int>(Unit(Hash(i, 1, 23)) * N);
        p.at(x, y) = {1, 1, 1};
    }
    return p;
}

}  // namespace

std::shared_ptr<engine::Texture> GroundTextures::Make(Kind kind) {
    Picture p;
    switch (kind) {
        case Kind::Grass:
            p = Grass();
            break;
        case Kind::Carpet:
            p = Carpet();
            break;
        case Kind::Floorboards:
            p = Floorboards();
            break;
        case Kind::Snow:
            p = Snow();
            break;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(N) * N * 4);
    for (std::size_t i = 0; i < p.px.size(); ++i) {
        // Adding 0.5 rounds to the nearest byte; 1.0 gives 255.5, which truncates to 255 and
        // cannot overflow.
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] = static_cast<std::uint8_t>(std::clamp(p.px[i][c], 0.f, 1.f) * 255.f + 0.5f);
        rgba[i * 4 + 3] = 255;
    }
    auto tex = engine::Texture::FromPixels(N, N, rgba.data(), rgba.size());
    tex->setWrap(engine::TextureWrap::Repeat);
    tex->setFilter(engine::TextureFilter::Linear);
    tex->setMipmaps(true);
    // Indexed by the enum value, so a new Kind needs a name here in the same order, a painter
    // above and a larger cache in Get.
    static const char* const kNames[] = {"Grass", "Carpet", "Floorboards", "Snow"};
    tex->setName(kNames[static_cast<int>(kind)]);
    return tex;
}

std::shared_ptr<engine::Texture> GroundTextures::Get(Kind kind) {
    static std::array<std::shared_ptr<engine::Texture>, 4> cache;
    auto& t = cache[static_cast<std::size_t>(kind)];
    if (!t) t = Make(kind);
    return t;
}

}  // namespace toyfront
