/*
 * Draws rounded rectangles, circles and icons in code and returns them as sprites. Each shape is a
 * yes-or-no test for a point; Rasterise samples that test and stores the coverage as alpha over
 * plain white, so the draw colour decides the tint. The public methods clamp their arguments,
 * build a key from the clamped values and look in a shared cache before rasterising. Callers
 * asking for the same shape therefore share one Sprite object, and a change to it reaches them
 * all.
 */
#include "engine/render/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

namespace {

using Inside = std::function<bool(Vector2)>;  // point in [0, 1]^2, y up

// Coverage by 4 x 4 supersampling: exact enough for icons, and shapes stay simple predicates.
std::shared_ptr<Texture> Rasterise(int w, int h, const std::function<bool(float, float)>& insidePx) {
    auto tex = std::make_shared<Texture>(w, h);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (insidePx(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // White even where alpha is 0, so linear filtering at the rim does not blend in a dark
            // fringe.
            p[0] = p[1] = p[2] = 255;
            // Adding 8 rounds to nearest: 16 hits give 255, 8 give 128 and none gives 0.
            p[3] = static_cast<std::uint8_t>((hits * 255 + 8) / 16);
        }
    tex->SetPixels(0, 0, w, h, px.data());
    return tex;
}

// Signed distance to a rounded box centred at c with half size hs and corner radius r.
float RoundedBoxDistance(Vector2 p, Vector2 c, Vector2 hs, float r) {
    // q measures from the inner box left after taking r off each side. With hs = 10 and r = 4, a
    // point 10 to the right of the centre has qx = 4 and qy = -6, so the distance is 4 + 0 - 4 =
    // 0, on the edge; the centre gives -10.
    const float qx = std::fabs(p.x - c.x) - (hs.x - r), qy = std::fabs(p.y - c.y) - (hs.y - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Finds the nearest point of the segment by projection; clamping t to its ends makes the round
// caps. The tiny divisor floor covers a == b, which then acts as a disc.
bool Capsule(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a, ap = p - a;
    const float t = std::clamp(Vector2::Dot(ap, ab) / std::max(Vector2::Dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return (ap - ab * t).sqrMagnitude() <= halfWidth * halfWidth;
}
bool Disc(Vector2 p, Vector2 c, float r) {
    return (p - c).sqrMagnitude() <= r * r;
}
bool Ring(Vector2 p, Vector2 c, float r0, float r1) {
    const float d = (p - c).sqrMagnitude();
    return d >= r0 * r0 && d <= r1 * r1;
}
bool Box(Vector2 p, float x0, float y0, float x1, float y1) {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}
// Even-odd test: counts the edges crossed by a ray going right from p. For the arrowhead in
// ArrowRight and p = (0.6, 0.5), only the upper slanted edge counts, at x = 0.86, so p is inside.
bool Polygon(Vector2 p, const std::vector<Vector2>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        // The two y comparisons must differ, which skips horizontal edges and so avoids dividing
        // by zero, and counts a vertex shared by two edges consistently.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
// Positive degrees turn the point counter-clockwise with y up. Callers rotate the sample, not the
// shape, so the shape appears turned the opposite way.
Vector2 RotateAboutCentre(Vector2 p, float degrees) {
    const float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    const Vector2 d = p - Vector2(0.5f, 0.5f);
    return Vector2(0.5f + d.x * c - d.y * s, 0.5f + d.x * s + d.y * c);
}

// The shaft runs to 0.56, past the head's base at 0.5, so no seam shows between them.
bool ArrowRight(Vector2 p) {
    return Box(p, 0.16f, 0.42f, 0.56f, 0.58f) || Polygon(p, {{0.5f, 0.18f}, {0.86f, 0.5f}, {0.5f, 0.82f}});
}
bool Speaker(Vector2 p) {
    return Box(p, 0.12f, 0.38f, 0.3f, 0.62f) ||
           Polygon(p, {{0.28f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.28f, 0.62f}});
}

// The kind is resolved once here, and the returned test then runs 16 times per pixel: 65536 calls
// for a 64-pixel icon.
Inside IconShape(IconKind kind) {
    switch (kind) {
        case IconKind::Close:
            return [](Vector2 p) {
                return Capsule(p, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.08f) ||
                       Capsule(p, {0.22f, 0.78f}, {0.78f, 0.22f}, 0.08f);
            };
        case IconKind::Check:
            return [](Vector2 p) {
                return Capsule(p, {0.18f, 0.5f}, {0.42f, 0.26f}, 0.08f) ||
                       Capsule(p, {0.42f, 0.26f}, {0.84f, 0.74f}, 0.08f);
            };
        case IconKind::Plus:
            return [](Vector2 p) {
                return Capsule(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.08f) ||
                       Capsule(p, {0.5f, 0.2f}, {0.5f, 0.8f}, 0.08f);
            };
        case IconKind::Minus:
            return [](Vector2 p) { return Capsule(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.08f); };
        case IconKind::ArrowRight:
            return [](Vector2 p) { return ArrowRight(p); };
        case IconKind::ArrowUp:
            // The sample at the top, (0.5, 0.86), turns to (0.86, 0.5), the tip of the right
            // arrow, so this one points up.
            return [](Vector2 p) { return ArrowRight(RotateAboutCentre(p, -90)); };
        case IconKind::ArrowLeft:
            return [](Vector2 p) { return ArrowRight(RotateAboutCentre(p, 180)); };
        case IconKind::ArrowDown:
            return [](Vector2 p) { return ArrowRight(RotateAboutCentre(p, 90)); };
        case IconKind::Play:
            return [](Vector2 p) { return Polygon(p, {{0.3f, 0.18f}, {0.84f, 0.5f}, {0.3f, 0.82f}}); };
        case IconKind::Pause:
            return [](Vector2 p) {
                return Box(p, 0.24f, 0.2f, 0.42f, 0.8f) || Box(p, 0.58f, 0.2f, 0.76f, 0.8f);
            };
        case IconKind::Star: {
            std::vector<Vector2> pts;
            for (int i = 0; i < 10; ++i) {
                // Ten vertices 36 degrees apart, starting at the top and alternating outer and
                // inner radius. The centre is at 0.47 because the star reaches 0.46 up but only
                // about 0.37 down.
                const float a = (90.0f + 36.0f * i) * Mathf::Deg2Rad;
                const float r = (i % 2 == 0) ? 0.46f : 0.19f;
                pts.emplace_back(0.5f + r * std::cos(a), 0.47f + r * std::sin(a));
            }
            // Captures the points by value, since the test outlives this scope.
            return [pts](Vector2 p) { return Polygon(p, pts); };
        }
        case IconKind::Heart:
            return [](Vector2 p) {
                return Disc(p, {0.33f, 0.62f}, 0.19f) || Disc(p, {0.67f, 0.62f}, 0.19f) ||
                       Polygon(p, {{0.155f, 0.56f}, {0.845f, 0.56f}, {0.5f, 0.14f}});
            };
        case IconKind::Coin:
            return [](Vector2 p) {
                return Ring(p, {0.5f, 0.5f}, 0.34f, 0.44f) || Disc(p, {0.5f, 0.5f}, 0.2f);
            };
        case IconKind::Gear:
            return [](Vector2 p) {
                // The hole must be tested first, or the body disc below would fill it.
                if (Disc(p, {0.5f, 0.5f}, 0.12f)) return false;
                if (Disc(p, {0.5f, 0.5f}, 0.31f)) return true;
                for (int i = 0; i < 8; ++i) {
                    // Turns the sample back by each tooth's angle and tests the one tooth at the
                    // top. That tooth starts at 0.72, below the body's rim at 0.81, so the two
                    // overlap.
                    const Vector2 q = RotateAboutCentre(p, -45.0f * i);
                    if (Box(q, 0.43f, 0.72f, 0.57f, 0.88f)) return true;
                }
                return false;
            };
        case IconKind::Home:
            return [](Vector2 p) {
                // The doorway is cut out before the walls, which would otherwise cover it.
                if (Box(p, 0.42f, 0.12f, 0.58f, 0.38f)) return false;
                return Polygon(p, {{0.1f, 0.5f}, {0.5f, 0.88f}, {0.9f, 0.5f}}) ||
                       Box(p, 0.22f, 0.12f, 0.78f, 0.52f);
            };
        case IconKind::SoundOn:
            return [](Vector2 p) {
                if (Speaker(p)) return true;
                const Vector2 d = p - Vector2(0.5f, 0.5f);
                // Keeps only the part of the rings facing right, about 52 degrees either side of
                // the horizontal, which turns them into sound waves.
                const bool inCone = d.x > 0.05f && std::fabs(d.y) < d.x * 1.3f;
                return inCone && (Ring(p, {0.5f, 0.5f}, 0.14f, 0.2f) || Ring(p, {0.5f, 0.5f}, 0.27f, 0.33f));
            };
        case IconKind::SoundOff:
            return [](Vector2 p) {
                return Speaker(p) || Capsule(p, {0.62f, 0.38f}, {0.86f, 0.62f}, 0.055f) ||
                       Capsule(p, {0.62f, 0.62f}, {0.86f, 0.38f}, 0.055f);
            };
        case IconKind::Lock:
            return [](Vector2 p) {
                // Within the body the answer is final, so the keyhole stays open; the shackle is
                // tested only outside it.
                if (Box(p, 0.2f, 0.12f, 0.8f, 0.56f)) return !Disc(p, {0.5f, 0.36f}, 0.06f);
                return p.y >= 0.56f && Ring(p, {0.5f, 0.58f}, 0.14f, 0.23f);
            };
        case IconKind::Restart:
            // Three quarters of a ring, open at the upper right, with the arrowhead at its top end.
            return [](Vector2 p) {
                // Cuts only the ring; the arrowhead lies in this same quadrant.
                const bool gap = p.x > 0.5f && p.y > 0.5f;
                return (!gap && Ring(p, {0.5f, 0.5f}, 0.22f, 0.34f)) ||
                       Polygon(p, {{0.5f, 0.94f}, {0.72f, 0.72f}, {0.5f, 0.6f}});
            };
    }
    // A value outside the cases yields a fully transparent icon rather than a failure.
    return [](Vector2) { return false; };
}

// Created on first use and never emptied, so each distinct size or outline stays in memory until
// the program ends.
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<Sprite> SpriteFactory::RoundedRect(int radius, float outline) {
    radius = std::clamp(radius, 1, 256);
    outline = std::max(outline, 0.0f);
    const std::string key = "rrect:" + std::to_string(radius) + ":" + std::to_string(outline);
    // Map references stay valid when other keys are inserted, so the slot can be filled after the
    // drawing. A new slot starts null, which means not yet drawn.
    auto& slot = Cache()[key];
    if (slot) return slot;
    // Four straight texels between the corners are what the 9-slice middle stretches.
    const int size = radius * 2 + 4;
    const float half = size * 0.5f;
    auto tex = Rasterise(size, size, [&](float x, float y) {
        const float d = RoundedBoxDistance({x, y}, {half, half}, {half, half}, static_cast<float>(radius));
        // Negative distances are inside, so an outline is a band of that thickness inward from the
        // edge, and 0 fills the shape.
        return outline > 0 ? (d <= 0 && d >= -outline) : d <= 0;
    });
    tex->setName(key);
    // One straight texel on each side joins the border, keeping the curve out of the stretched
    // part. Radius 8 gives a size of 20, borders of 9 and a middle of 2.
    const float b = static_cast<float>(radius) + 1;
    slot = Sprite::Create(std::move(tex), Vector4(b, b, b, b));
    slot->setName(key);
    return slot;
}

std::shared_ptr<Sprite> SpriteFactory::Circle(int diameter, float outline) {
    diameter = std::clamp(diameter, 4, 512);
    outline = std::max(outline, 0.0f);
    const std::string key = "circle:" + std::to_string(diameter) + ":" + std::to_string(outline);
    auto& slot = Cache()[key];
    if (slot) return slot;
    const float r = diameter * 0.5f;
    auto tex = Rasterise(diameter, diameter, [&](float x, float y) {
        const float d = std::sqrt((x - r) * (x - r) + (y - r) * (y - r)) - r;
        return outline > 0 ? (d <= 0 && d >= -outline) : d <= 0;
    });
    tex->setName(key);
    // Leaves a narrow middle so the circle can stretch into a pill: diameter 32 gives borders of
    // 15 and a middle of 2. The minimum diameter of 4 keeps the border at 1 or more.
    const float b = std::floor(r) - 1;
    slot = Sprite::Create(std::move(tex), Vector4(b, b, b, b));
    slot->setName(key);
    return slot;
}

std::shared_ptr<Sprite> SpriteFactory::Icon(IconKind kind, int size) {
    size = std::clamp(size, 8, 512);
    const std::string key = "icon:" + std::to_string(static_cast<int>(kind)) + ":" + std::to_string(size);
    auto& slot = Cache()[key];
    if (slot) return slot;
    const Inside inside = IconShape(kind);
    const float s = static_cast<float>(size);
    // Dividing by the size maps pixels to the unit square, so one shape definition serves all
    // sizes.
    auto tex = Rasterise(size, size, [&](float x, float y) { return inside(Vector2(x / s, y / s)); });
    tex->setName(key);
    slot = Sprite::Create(std::move(tex));
    slot->setName(key);
    return slot;
}

std::shared_ptr<Sprite> SpriteFactory::White() {
    auto& slot = Cache()["white"];
    if (!slot) slot = Sprite::Create(Texture::white());
    return slot;
}

}  // namespace engine
