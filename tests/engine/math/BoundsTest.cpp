/*
 * Checks axis-aligned boxes: ray hits, point containment and closest points, growing, and overlap.
 * Most cases run against one shared constant box that reaches from -1 to 1 on each axis, so
 * expected values can be worked out by hand. Faces count as part of the box throughout, for rays,
 * points and touching boxes alike. Tests that grow a box work on their own copy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;

// A 2 x 2 x 2 box around the origin.
const Bounds kBox(Vector3::zero(), Vector3(2, 2, 2));

TEST(Bounds, IntersectRay) {
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
        const char* why;
    };
    // The hit distance is a length in world units. From (-5, 0, -5) the ray enters at (-1, 0, -1),
    // which is 4 * sqrt(2), or about 5.66, away, although that is just 2 times the direction (2,
    // 0, 2). The near miss from (-5.5, 0, -3) reaches the x range after 4.5 steps but has left the
    // z range after 4, so the two never overlap.
    const Case cases[] = {
        {{0, 0, -5}, Vector3::forward(), true, 4, "straight in through a face"},
        {{5, 0, 0}, Vector3::left(), true, 4, "from the other side"},
        {{0, 0, 0}, Vector3::forward(), true, 0, "origin inside reads 0"},
        {{0.5f, 0.5f, 0.5f}, Vector3::back(), true, 0, "inside, any direction"},
        {{0, 0, 5}, Vector3::forward(), false, 0, "pointing away"},
        {{0, 3, -5}, Vector3::forward(), false, 0, "parallel to a face, outside its slab"},
        {{0, 1, -5}, Vector3::forward(), true, 4, "grazing the top face counts"},
        {{-5, -5, -5}, Vector3(1, 1, 1), true, 4 * std::sqrt(3.0f), "diagonal into the corner"},
        {{-5.5f, 0, -3}, Vector3(1, 0, 1), false, 0, "diagonal passing beside an edge"},
        {{-5, 0, -5},
         Vector3(2, 0, 2),
         true,
         4 * std::sqrt(2.0f),
         "unnormalised direction, distance in world units"},
    };
    for (const auto& c : cases) {
        // A marker that no case expects, so a write to the output on a miss is noticed.
        float distance = -123;
        const bool hit = kBox.IntersectRay(Ray(c.origin, c.direction), distance);
        EXPECT_EQ(hit, c.hit) << c.why;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.why;
        } else {
            EXPECT_EQ(distance, -123) << c.why << ": a miss leaves distance alone";
        }
    }
}

TEST(Bounds, ContainsAndClosestPoint) {
    struct Case {
        Vector3 point;
        bool inside;
        Vector3 closest;
        const char* why;
    };
    // The closest point is each coordinate limited to -1..1: (3, 4, -2) becomes (1, 1, -1), with a
    // squared distance of 4 + 9 + 1 = 14. For a point inside it is the point itself, at distance
    // 0.
    const Case cases[] = {
        {{0, 0, 0}, true, {0, 0, 0}, "centre"},
        {{1, 1, 1}, true, {1, 1, 1}, "corner is inside"},
        {{0.5f, -0.5f, 0.9f}, true, {0.5f, -0.5f, 0.9f}, "interior point is its own closest"},
        {{3, 0, 0}, false, {1, 0, 0}, "beside a face"},
        {{3, 4, -2}, false, {1, 1, -1}, "beyond a corner"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kBox.Contains(c.point), c.inside) << c.why;
        EXPECT_TRUE(Near(kBox.ClosestPoint(c.point), c.closest)) << c.why;
        EXPECT_NEAR(kBox.SqrDistance(c.point), (c.closest - c.point).sqrMagnitude(), 1e-5f) << c.why;
    }
}

TEST(Bounds, GrowsByEncapsulateAndExpand) {
    // A box of size zero is a single point that still counts when growing: (1, 1, 1) stays a
    // corner of the result.
    Bounds b(Vector3(1, 1, 1), Vector3::zero());
    b.Encapsulate(Vector3(3, -1, 2));
    EXPECT_TRUE(Near(b.min(), Vector3(1, -1, 1)));
    EXPECT_TRUE(Near(b.max(), Vector3(3, 1, 2)));
    b.Encapsulate(Vector3(2, 0, 1.5f));
    EXPECT_TRUE(Near(b.max(), Vector3(3, 1, 2))) << "a point already inside changes nothing";
    // This box spans (-1, -1, 9) to (1, 1, 11), and the union takes the lower minimum and higher
    // maximum per axis.
    b.Encapsulate(Bounds(Vector3(0, 0, 10), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -1, 1)));
    EXPECT_TRUE(Near(b.max(), Vector3(3, 1, 11)));
    EXPECT_TRUE(Near(b.center(), Vector3(1, 0, 6)));

    Bounds e = kBox;
    // The amount is added to the full size, so each face moves out by half of it: 2 + 2 = 4, or 1
    // per side.
    e.Expand(2);
    EXPECT_TRUE(Near(e.size(), Vector3(4, 4, 4))) << "size grows by the amount";
    // Negative amounts shrink: y goes from 4 to 2. Extents are half sizes, hence (2, 1, 2).
    e.Expand(Vector3(0, -2, 0));
    EXPECT_TRUE(Near(e.extents(), Vector3(2, 1, 2)));

    Bounds m;
    m.SetMinMax(Vector3(-1, 0, 2), Vector3(3, 4, 6));
    EXPECT_TRUE(Near(m.center(), Vector3(1, 2, 4)));
    EXPECT_TRUE(Near(m.size(), Vector3(4, 4, 4)));
}

TEST(Bounds, Intersects) {
    struct Case {
        Bounds other;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {Bounds(Vector3(1.5f, 0, 0), Vector3(2, 2, 2)), true, "overlapping"},
        {Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)), true, "touching faces"},
        {Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2)), false, "a gap on x"},
        {Bounds(Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f)), true, "fully inside"},
        {Bounds(Vector3(1.5f, 1.5f, 3), Vector3(2, 2, 2)), false, "apart on z only"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kBox.Intersects(c.other), c.expected) << c.why;
        // Asked both ways round, since a test that favours one box could miss the case where one
        // lies fully inside the other.
        EXPECT_EQ(c.other.Intersects(kBox), c.expected) << c.why << " (symmetric)";
    }
}

}  // namespace
}  // namespace engine
