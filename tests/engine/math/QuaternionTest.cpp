/*
 * Pins the rotation conventions: which way positive angles turn, the order of the three Euler
 * turns, and which arc is taken between two orientations. Many expected results are themselves
 * built with Euler, so the hand-worked vector table for it supports the later tests; if it fails,
 * look there first. Rotations are compared as turns rather than by component, since q and -q
 * describe the same one. Degenerate input such as zero vectors, opposite directions and gimbal
 * lock has rows of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

// Hand-worked in the left-handed, y-up frame. Rows that turn about two axes only pass with the
// z-then-x-then-y order.
TEST(Quaternion, EulerTurnsZThenXThenY) {
    struct Case {
        Vector3 euler, input, expected;
        const char* why;
    };
    // Tracing the "z before y" row: a roll of 90 takes up to left, then a yaw of 90 takes left to
    // forward. In the partial pitch row forward becomes (0, -sin 30, cos 30).
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right(), "yaw right"},
        {{0, -90, 0}, Vector3::forward(), Vector3::left(), "yaw left"},
        {{0, 180, 0}, Vector3::forward(), Vector3::back(), "turn around"},
        {{90, 0, 0}, Vector3::forward(), Vector3::down(), "positive pitch looks down"},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up(), "negative pitch looks up"},
        {{0, 0, 90}, Vector3::right(), Vector3::up(), "roll lifts the right side"},
        {{0, 0, 90}, Vector3::up(), Vector3::left(), "roll tips up to the left"},
        {{90, 90, 0}, Vector3::forward(), Vector3::down(), "x before y (y first would give right)"},
        {{0, 90, 90}, Vector3::up(), Vector3::forward(), "z before y (y first would give left)"},
        {{90, 0, 90}, Vector3::right(), Vector3::forward(), "z before x (x first would give up)"},
        {{30, 0, 0}, Vector3::forward(), Vector3(0, -0.5f, std::sqrt(0.75f)), "partial pitch"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << c.why << " euler " << c.euler;
    }
    // Products apply right to left, so the roll on the right runs first and the yaw on the left
    // last.
    EXPECT_TRUE(SameRotation(
        Quaternion::Euler(10, 20, 30),
        Quaternion::Euler(0, 20, 0) * Quaternion::Euler(10, 0, 0) * Quaternion::Euler(0, 0, 30)));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
        bool rawAnglesComeBack;  // false where another triple describes the same rotation
        const char* why;
    };
    // A pitch past 90 equals 180 minus that pitch with yaw and roll each turned by 180, so (120,
    // 30, 60) is the same rotation as (60, 210, 240). With the pitch exactly up or down, yaw and
    // roll turn about the same line and only their combination survives, so the raw angles cannot
    // be recovered.
    const Case cases[] = {
        {{0, 0, 0}, true, "identity"},
        {{10, 20, 30}, true, "plain"},
        {{-30, -45, -60}, true, "negatives come back wrapped into [0, 360)"},
        {{0, 270, 0}, true, "pure yaw past 180"},
        {{45, 400, 0}, true, "yaw beyond a whole turn"},
        {{720, -720, 45}, true, "whole turns vanish"},
        {{80, 170, 190}, true, "steep but not locked"},
        {{180, 0, 0}, false, "reads back as (0, 180, 180)"},
        {{120, 30, 60}, false, "pitch past 90 flips yaw and roll"},
        {{90, 30, 0}, false, "gimbal lock, pitch exactly down"},
        {{-90, 30, 40}, false, "gimbal lock, pitch exactly up"},
        {{90, 0, 45}, false, "gimbal lock, roll folds into yaw"},
        {{89.999f, 10, 20}, false, "just short of the lock"},
        {{-89.9995f, 200, 5}, false, "just short of the lock, upwards"},
        {{270, 0, 30}, false, "locked, written as 270"},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Vector3 back = q.eulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << c.why << " -> " << back;
        if (c.rawAnglesComeBack) {
            // Compared as angles so 359.9999 and 0 count as the same reading.
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(Mathf::DeltaAngle(back[k], c.euler[k]), 0.0f, 1e-3f) << c.why << " axis " << k;
            }
        }
    }
}

TEST(Quaternion, EulerAnglesStayInRangeForAnyRotation) {
    // The fixed seed makes a failing sample repeatable on one toolchain. Which of the three draws
    // below becomes which axis is unspecified, and does not matter since they share a range.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion q = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        const Vector3 e = q.eulerAngles();
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(e[k], 0.0f) << "sample " << i;
            // 360 itself is excluded, and wrapping by addition can reach it: a tiny negative such
            // as -1e-6 plus 360 rounds to 360 in float.
            ASSERT_LT(e[k], 360.0f) << "sample " << i;
        }
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << "sample " << i;
    }
}

TEST(Quaternion, LookRotationAgainstHandWorkedRotations) {
    struct Case {
        Vector3 forward, up;
        Vector3 expectedEuler;
        const char* why;
    };
    // Positive pitch looks down, hence -90 for up. A roll of 90 tips up to the left, so an up hint
    // of right needs -90. When forward runs along up, the hint leaves the roll open, and the
    // expected answer is the plain pitch from forward.
    const Case cases[] = {
        {Vector3::forward(), Vector3::up(), {0, 0, 0}, "already looking forward"},
        {Vector3::right(), Vector3::up(), {0, 90, 0}, "yaw right"},
        {Vector3::back(), Vector3::up(), {0, 180, 0}, "turn around"},
        {Vector3(1, 0, 1), Vector3::up(), {0, 45, 0}, "diagonal, unnormalised"},
        {Vector3(0, -1, 1), Vector3::up(), {45, 0, 0}, "looking down 45"},
        {Vector3::forward(), Vector3::right(), {0, 0, -90}, "up hint sets the roll"},
        {Vector3::forward(), Vector3(1, 1, 0), {0, 0, -45}, "up hint need not be unit or perpendicular"},
        {Vector3::up(), Vector3::up(), {-90, 0, 0}, "parallel to up: shortest turn from forward"},
        {Vector3::down(), Vector3::up(), {90, 0, 0}, "anti-parallel to up"},
        {Vector3::zero(), Vector3::up(), {0, 0, 0}, "no direction gives identity"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(
            SameRotation(Quaternion::LookRotation(c.forward, c.up), Quaternion::Euler(c.expectedEuler)))
            << c.why;
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUp) {
    const Vector3 directions[] = {{1, 2, 3}, {-4, -1, 0.5f}, {0.2f, -5, -0.1f}, {0, 0.001f, -1}};
    for (const Vector3& f : directions) {
        const Quaternion q = Quaternion::LookRotation(f);
        EXPECT_TRUE(Near(q * Vector3::forward(), f.normalized())) << f;
        // A level right axis allows two answers, upright and upside down; the check on up below
        // picks the upright one.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), Vector3::up()), 0, 1e-5f) << "no roll for " << f;
        EXPECT_GT((q * Vector3::up()).y, 0.0f) << "up stays on the upper side for " << f;
    }
}

TEST(Quaternion, AngleAxis) {
    struct Case {
        float degrees;
        Vector3 axis, input, expected;
        const char* why;
    };
    const Case cases[] = {
        {90, Vector3::up(), Vector3::forward(), Vector3::right(), "yaw"},
        {90, Vector3(0, 2, 0), Vector3::forward(), Vector3::right(), "axis is normalised"},
        {-90, Vector3::up(), Vector3::forward(), Vector3::left(), "negative angle"},
        {90, Vector3::right(), Vector3::forward(), Vector3::down(), "pitch"},
        {90, Vector3::forward(), Vector3::right(), Vector3::up(), "roll"},
        {120, Vector3(1, 1, 1), Vector3::right(), Vector3::up(), "third of a turn cycles the axes"},
        {90, Vector3::zero(), Vector3::forward(), Vector3::forward(), "zero axis is identity"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.degrees, c.axis) * c.input, c.expected)) << c.why;
    }
    // Starts at -1 so that the first check fails if the angle is not written. The identity call
    // later reuses the variable while it holds about 70, for the same effect.
    float angle = -1;
    Vector3 axis;
    Quaternion::AngleAxis(70, Vector3(0, 3, 4)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70, 1e-3f);
    // (0, 3, 4) has length 5, so the unit axis is (0, 0.6, 0.8).
    EXPECT_TRUE(Near(axis, Vector3(0, 0.6f, 0.8f)));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1, 1e-6f) << "identity still reports a usable axis";
}

TEST(Quaternion, SlerpAndLerpTakeTheShortArc) {
    const Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)))
        << "symmetric midpoint";
    // Lerp is compared at the midpoint only: blending components turns unevenly and would be near
    // 21.6 degrees here, where Slerp gives 22.5.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b)) << "t clamped";
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // 10 and 350 are 20 degrees apart the short way; their quaternions have a negative dot.
    const Quaternion p = Quaternion::Euler(0, 10, 0), q = Quaternion::Euler(0, 350, 0);
    // Half angles of 5 and 175 give a dot of cos 170, about -0.985. If this did not hold, the
    // checks below would not exercise the negative case, where going the long way round would end
    // at 180 instead of 0.
    ASSERT_LT(Quaternion::Dot(p, q), 0.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(p, q, 0.5f), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(p, q, 0.5f), Quaternion::identity()));
    const Quaternion mid = Quaternion::Slerp(p, q, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1, 1e-5f);
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion qs[] = {Quaternion::Euler(0, 90, 0), Quaternion::Euler(33, -71, 140),
                             Quaternion::identity()};
    const Vector3 v(1, -2, 3);
    for (const Quaternion& q : qs) {
        EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity())) << q;
        EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v)) << q;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(Quaternion::Euler(0, 90, 0)), Quaternion::Euler(0, -90, 0)));
    // The inverse is the conjugate divided by the squared length: w becomes 2 / 4 = 0.5 and the
    // product 1. The conjugate alone would leave 4.
    const Quaternion scaled(0, 0, 0, 2);
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(scaled) * scaled, Quaternion::identity()))
        << "non-unit input inverts the product too";
}

TEST(Quaternion, FromToRotation) {
    struct Case {
        Vector3 from, to;
        const char* why;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), "quarter turn"},
        {Vector3::up(), Vector3(0, 0, 5), "unnormalised target"},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1), "arbitrary"},
        {Vector3::forward(), Vector3::back(), "opposite: any half turn will do"},
        {Vector3::up(), Vector3::down(), "opposite along the vertical"},
        {Vector3(1, 1, 0), Vector3(-1, -1.0000001f, 0), "almost opposite"},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Landing on the target is not enough, since an extra twist about the target direction
        // would land there too. The angle check below rules that out, because only the shortest
        // turn is as small as the angle between the vectors.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.why;
        float angle;
        Vector3 axis;
        q.ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, Vector3::Angle(c.from, c.to), 1e-2f) << c.why << ": the shortest turn";
    }
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 90, 0)));
    // Half turns about any axis perpendicular to forward are equally short; this fixes the choice
    // to the vertical axis, so a level direction does not pitch over.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()),
                             Quaternion::Euler(0, 180, 0)))
        << "a level half turn is a yaw";
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3(2, 0, 0), Vector3(7, 0, 0)), Quaternion::identity()));
}

TEST(Quaternion, AngleRotateTowardsAndEquality) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 50, 0)), 40, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90, 1e-3f)
        << "shortest";
    // The cosine of half of 0.01 degrees rounds to 1 in float, so an arc cosine would return 0 and
    // miss by far more than the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f)
        << "small angles stay accurate";

    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity(), to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity(), to, 100), to))
        << "stops at target";
    // No angle is left here, so a step taken as a fraction of the remaining angle would be 5 / 0.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));

    const Quaternion q = Quaternion::Euler(20, 30, 40);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w)) << "q and -q are the same rotation";
    // Equality has a tolerance: 0.01 degrees of yaw counts as equal and one degree does not, so ==
    // cannot tell very small steps apart.
    EXPECT_TRUE(q == Quaternion::Euler(20, 30.01f, 40)) << "float noise is equal";
    EXPECT_TRUE(q != Quaternion::Euler(20, 31, 40));
    EXPECT_TRUE(Quaternion() == Quaternion::identity()) << "default is identity";
}

}  // namespace
}  // namespace engine
