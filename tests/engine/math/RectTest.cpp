/*
 * Checks a rectangle given by a corner and a size, where the minimum edges belong to it and the
 * maximum edges do not. Point and overlap tests follow that rule, so neighbours that only share an
 * edge do not overlap. Negative sizes match only when the caller asks for it. The edge setters
 * resize, while the centre setter moves.
 */
#include <gtest/gtest.h>

#include "engine/math/Rect.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;

TEST(Rect, ContainsIsHalfOpen) {
    // Arguments are x, y, width and height, so the maximum corner is (40, 60).
    const Rect r(10, 20, 30, 40);
    struct Case {
        Vector2 point;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {{25, 40}, true, "middle"},
        {{10, 20}, true, "min corner inside"},
        {{40, 60}, false, "max corner outside"},
        {{40, 30}, false, "right edge outside"},
        {{20, 60}, false, "top edge outside"},
        {{9.99f, 30}, false, "just left"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.expected) << c.why;
    }
    // Adjacent rectangles share an edge; a point on it belongs to exactly one.
    const Rect left(0, 0, 10, 10), right(10, 0, 10, 10);
    EXPECT_NE(left.Contains(Vector2(10, 5)), right.Contains(Vector2(10, 5)));
}

TEST(Rect, Overlaps) {
    const Rect r(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool expected;
        const char* why;
    };
    const Case cases[] = {
        {Rect(5, 5, 10, 10), true, "corner overlap"}, {Rect(10, 0, 5, 5), false, "shared edge only"},
        {Rect(2, 2, 1, 1), true, "inside"},           {Rect(-5, 11, 30, 3), false, "above"},
        {Rect(-5, -5, 30, 30), true, "around"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.expected) << c.why;
        EXPECT_EQ(c.other.Overlaps(r), c.expected) << c.why << " (symmetric)";
    }
}

TEST(Rect, NegativeSizeNeedsAllowInverse) {
    // Runs from 10 back to 5, so no point is both at least 10 and below 5; with the flag it covers
    // 5 to 10.
    const Rect inverted(10, 10, -5, -5);
    EXPECT_FALSE(inverted.Contains(Vector2(7, 7)));
    EXPECT_TRUE(inverted.Contains(Vector2(7, 7), true));
    EXPECT_FALSE(inverted.Overlaps(Rect(6, 6, 2, 2)));
    EXPECT_TRUE(inverted.Overlaps(Rect(6, 6, 2, 2), true));
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
    // The steps share r: width grows from 30 to 40 when the left edge moves to 0, height from 40
    // to 80 when the top moves to 100, and the later size check relies on both.
    Rect r(10, 20, 30, 40);
    r.setXMin(0);
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.width, 40);
    r.setYMax(100);
    EXPECT_EQ(r.yMin(), 20);
    EXPECT_EQ(r.height, 80);
    r.setCenter(Vector2(0, 0));
    EXPECT_TRUE(Near(r.center(), Vector2(0, 0)));
    EXPECT_EQ(r.size(), Vector2(40, 80)) << "moving keeps the size";
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
}

TEST(Rect, NormalizedCoordinates) {
    const Rect r(10, 20, 30, 40);
    // (25 - 10) / 30 = 0.5 and (30 - 20) / 40 = 0.25. The next point would give 3 and -0.5 without
    // the clamp.
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, Vector2(25, 30)), Vector2(0.5f, 0.25f)));
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, Vector2(100, 0)), Vector2(1, 0))) << "clamped";
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, Vector2(0.5f, 0.25f)), Vector2(25, 30)));
}

}  // namespace
}  // namespace engine
