/*
 * Checks the 3D vector in a left-handed frame with y up, where up cross forward is right. The
 * expected turning directions in the later tests agree with that rule. Several rows cover input
 * with no usable direction, such as zero or exactly opposite vectors, where a plain formula would
 * divide by zero or have no axis to turn about. The smoothing test is the one that carries state
 * from call to call, in a velocity owned by the caller.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector3.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;

// For RotateTowards, whose turn limit is in radians, unlike Angle and SignedAngle, which give
// degrees.
constexpr float kPi = Mathf::PI;

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    // Same formula as everywhere; what matters is that the named axes line up with it.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(Vector3, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // Callers cannot count on unit length from normalized(): a vector this short comes back as
    // zero.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero()) << "too short to have a direction";
    EXPECT_TRUE(Near(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0)));
    Vector3 v(0, -5, 0);
    v.Normalize();
    EXPECT_EQ(v, Vector3::down());
}

TEST(Vector3, AngleIsUnsignedDegrees) {
    struct Case {
        Vector3 from, to;
        float expected;
        const char* why;
    };
    // A slope of 1e-4 is about 1e-4 radians, or 0.00573 degrees. Its cosine rounds to 1 in float,
    // so an arc cosine would return 0 and fail the last row.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, "perpendicular"},
        {Vector3::forward(), Vector3::back(), 180, "opposite"},
        {Vector3::forward(), Vector3::forward() * 5, 0, "length does not matter"},
        {Vector3::zero(), Vector3::forward(), 0, "zero vector has no angle"},
        {Vector3(1, 0, 0), Vector3(1, 1, 0), 45, "diagonal"},
        {Vector3(1, 0, 0), Vector3(1, 1e-4f, 0), 0.0057295779f, "nearly parallel stays accurate"},
    };
    for (const auto& c : cases) {
        // The tolerance is 1e-4 up to 100 degrees and grows beyond that, to 1.8e-4 at 180.
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f * std::max(1.0f, c.expected * 0.01f))
            << c.why;
    }
}

TEST(Vector3, SignedAngleIsClockwiseLookingAlongTheAxis) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
        const char* why;
    };
    // The sign matches the cross product of from and to measured along the axis: forward cross
    // right is up, hence +90. For a half turn the cross product is zero and shows no side, so that
    // row fixes the answer at +180.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90, "turning right about up is positive"},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90, "turning left is negative"},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90, "order matters"},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90, "flipped axis flips the sign"},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180, "half turn reads +180"},
        {Vector3::forward(), Vector3::down(), Vector3::right(), 90, "pitching down about right is positive"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f) << c.why;
    }
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
        const char* why;
    };
    // The last row covers a distance of 10 with a step of 5, so it goes halfway. In the row that
    // is already there the distance is 0, which leaves no direction to step along.
    const Case cases[] = {
        {Vector3::zero(), Vector3(10, 0, 0), 3, Vector3(3, 0, 0), "partial step"},
        {Vector3::zero(), Vector3(10, 0, 0), 30, Vector3(10, 0, 0), "long step stops at target"},
        {Vector3::zero(), Vector3(3, 4, 0), 5, Vector3(3, 4, 0), "step exactly the distance"},
        {Vector3::zero(), Vector3(10, 0, 0), -3, Vector3(-3, 0, 0), "negative step backs away"},
        {Vector3(1, 1, 1), Vector3(1, 1, 1), 2, Vector3(1, 1, 1), "already there"},
        {Vector3(0, 0, 0), Vector3(0, 6, 8), 5, Vector3(0, 3, 4), "diagonal"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected)) << c.why;
    }
}

TEST(Vector3, RotateTowardsTurnsAndScalesSeparately) {
    struct Case {
        Vector3 current, target;
        float radians, magnitude;
        Vector3 expected;
        const char* why;
    };
    const float s45 = std::sqrt(0.5f);
    // Turn and length have separate limits. In the second row pi exceeds the quarter turn, so the
    // direction arrives, while the length goes from 2 towards 4 by at most 1 and gives 3. A turn
    // of -10 radians is cut off once it points directly away from the target.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), kPi / 4, 0, Vector3(s45, 0, s45), "half of a quarter turn"},
        {Vector3::forward() * 2, Vector3::right() * 4, kPi, 1, Vector3::right() * 3,
         "turn completes, length steps by 1"},
        {Vector3::forward(), Vector3::right(), -kPi / 4, 0, Vector3(-s45, 0, s45), "negative turns away"},
        {Vector3::forward(), Vector3::right(), -10, 0, Vector3::left(), "turning away stops at the opposite"},
        {Vector3::zero(), Vector3(0, 0, 5), 1, 2, Vector3(0, 0, 2), "zero vector just moves"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Vector3::RotateTowards(c.current, c.target, c.radians, c.magnitude), c.expected))
            << c.why;
    }
    // Exactly opposite: some perpendicular turn, preferably a yaw for a level vector.
    const Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), kPi / 2, 0);
    EXPECT_NEAR(r.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(r, Vector3::forward()), 0, 1e-5f);
    EXPECT_NEAR(r.y, 0, 1e-5f);
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength) {
    const float s45 = std::sqrt(0.5f);
    // Length and direction blend apart: 1 to 3 gives 2 at the middle, and the direction is 45
    // degrees.
    EXPECT_TRUE(
        Near(Vector3::Slerp(Vector3::forward(), Vector3::right() * 3, 0.5f), Vector3(s45, 0, s45) * 2));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2.0f), Vector3::right()))
        << "t clamped";
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped(Vector3::forward(), Vector3::right(), 2.0f), Vector3::back()));
    const Vector3 half = Vector3::Slerp(Vector3::up(), Vector3::down(), 0.5f);
    EXPECT_NEAR(half.magnitude(), 1, 1e-5f) << "opposite vectors pass through a perpendicular, not zero";
}

TEST(Vector3, ProjectionAndClamping) {
    // The dot product 8 over the squared length 4, times 2, gives 4, so the length of the second
    // vector cancels out.
    EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3::up() * 2), Vector3(0, 4, 0)));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up()), Vector3(3, 0, 5)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5), Vector3(0, 3, 4)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 5), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6));
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero(), Vector3::one(), 3), Vector3::one())) << "t clamped";
}

TEST(Vector3, SmoothDampSettlesOnTarget) {
    Vector3 pos(0, 0, 0), vel;
    const Vector3 target(10, -4, 2);
    for (int i = 0; i < 300; ++i) {
        pos = Vector3::SmoothDamp(pos, target, vel, 0.25f, Mathf::Infinity, 0.02f);
        // pos starts at the origin and should head straight for the target, so its distance from
        // the origin exceeds the target's length only on overshoot.
        ASSERT_LE(Vector3::Distance(Vector3::zero(), pos), target.magnitude() + 1e-4f)
            << "overshoot at step " << i;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));
}

TEST(Vector3, ConvertsToAndFromVector2) {
    // Both conversions have to be implicit for these lines to compile; z is filled with 0 one way
    // and dropped the other.
    const Vector3 v = Vector2(1, 2);
    EXPECT_EQ(v, Vector3(1, 2, 0));
    const Vector2 flat = Vector3(4, 5, 6);
    EXPECT_EQ(flat, Vector2(4, 5));
}

}  // namespace
}  // namespace engine
