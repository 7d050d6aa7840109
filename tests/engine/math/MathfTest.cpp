/*
 * Checks the scalar math helpers against tables of inputs and hand-worked results. Table rows
 * carry a short reason that is printed when the row fails, which tells the broken case from its
 * neighbours. The tests share no state and can run in any order. Inside the smoothing test order
 * does matter, because the velocity written by one step is the input of the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Shared by three tests; the wrap and bounce tables reuse current for the running value and target
// for the length.
struct AngleCase {
    float current, target, expected;
    const char* why;
};

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    // Going from 350 to 10 is a difference of -340, which gains a whole turn and reads 20. Results
    // lie above -180 and up to 180 inclusive, so both half turns give +180.
    const AngleCase cases[] = {
        {0, 90, 90, "plain positive"},
        {0, 270, -90, "shorter the other way"},
        {350, 10, 20, "across 360 upwards"},
        {10, 350, -20, "across 360 downwards"},
        {0, 180, 180, "half turn is +180"},
        {0, -180, 180, "minus half turn also reads +180"},
        {1080, 90, 90, "several whole turns of current"},
        {-725, 5, 10, "negative multi-turn current"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.why;
    }
}

TEST(Mathf, RepeatWrapsIntoRangeNeverNegative) {
    const AngleCase cases[] = {
        // current = t, target = length
        {370, 360, 10, "one wrap"},
        {-10, 360, 350, "negative wraps up, unlike fmod"},
        {720, 360, 0, "exact multiple gives 0"},
        {5.5f, 2, 1.5f, "fractional length"},
        {-0.25f, 1, 0.75f, "small negative"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.current, c.target), c.expected, 1e-4f) << c.why;
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    // A full bounce takes twice the length: with length 2, t = 5 wraps to 1 in a period of 4, and
    // t = -1 wraps to 3, which folds back to 4 - 3 = 1.
    const AngleCase cases[] = {
        {1, 2, 1, "rising"},       {2, 2, 2, "top"},         {2.5f, 2, 1.5f, "falling"},
        {4, 2, 0, "back to zero"}, {5, 2, 1, "second rise"}, {-1, 2, 1, "negative time mirrors"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::PingPong(c.current, c.target), c.expected, 1e-4f) << c.why;
    }
}

TEST(Mathf, RoundingGoesHalfToEven) {
    struct Case {
        float value;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {0.5f, 0, "half rounds down to even 0"},
        {1.5f, 2, "half rounds up to even 2"},
        {2.5f, 2, "half rounds down to even 2"},
        {-0.5f, 0, "negative half to 0"},
        {-1.5f, -2, "negative half to even -2"},
        {-2.5f, -2, "negative half to even -2"},
        {2.4f, 2, "below half"},
        {2.6f, 3, "above half"},
        {-2.6f, -3, "negative above half"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value << ": " << c.why;
        // Negative zero compares equal to 0, so the -0.5 row passes whichever zero Round returns.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value << ": " << c.why;
    }
    // A plain cast to int truncates toward zero and would give 0 here and 2 for the 2.001 below.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    struct Case {
        float a, b;
        bool expected;
        const char* why;
    };
    // No fixed tolerance fits these rows: a gap of 1e-5 at 1 must fail while 0.5 at one million
    // must pass. Relative to the values that is 1e-5 against 5e-7. Near zero a relative bound
    // shrinks to nothing, so the 1e-44 row needs a tiny absolute floor.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true, "float noise near 1"},
        {1.0f, 1.00001f, false, "ten millionths apart is a real difference"},
        {1e6f, 1e6f + 0.5f, true, "tolerance grows with magnitude"},
        {1e6f, 1e6f + 2.0f, false, "but stays relative"},
        {0.0f, 1e-44f, true, "a few denormals around zero"},
        {0.0f, 1e-30f, false, "small but not zero"},
        {-3.0f, 3.0f, false, "sign matters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.why;
    }
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(Mathf, InterpolationClampsWhereTheNameSaysSo) {
    EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f) << "equal ends must not divide by zero";
    // 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(Mathf, AngleHelpersWrapTheShortWay) {
    // The result is not wrapped: 350 plus half of the 20 degree turn stays 360 rather than
    // becoming 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f) << "goes up through 360, not down through 180";
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The remaining turn of 20 is under the step of 30, so the target itself comes back, 10 and
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10, 1e-4f) << "arrives exactly, no overshoot";
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
    float value = 0.0f, velocity = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 250; ++i) {  // 5 seconds at 50 Hz
        // velocity is passed by reference and updated, so the same variable has to be fed back on
        // every step.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_LE(highest, 10.0f);

    float limited = 0.0f, v2 = 0.0f;
    for (int i = 0; i < 50; ++i) limited = Mathf::SmoothDamp(limited, 100.0f, v2, 0.3f, 2.0f, 0.02f);
    EXPECT_LE(limited, 2.0f + 1e-3f) << "maxSpeed 2 units/s for one second";
    // The lower bound keeps a value that barely moves from passing the speed limit check.
    EXPECT_GT(limited, 1.0f);

    float still = 4.0f, v3 = 1.0f;
    EXPECT_EQ(Mathf::SmoothDamp(still, 4.0f, v3, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(v3, 1.0f) << "a zero step leaves the state alone (and makes no NaN)";
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int closest;
        const char* why;
    };
    // Values below 1 give 1 as the closest power. 6 is 2 away from both 4 and 8, and such ties go
    // up.
    const Case cases[] = {
        {0, false, 1, "zero is not a power"},
        {1, true, 1, "2^0"},
        {2, true, 2, "2^1"},
        {3, false, 4, "tie goes up"},
        {5, false, 4, "nearer below"},
        {6, false, 8, "tie goes up"},
        {7, false, 8, "nearer above"},
        {1000, false, 1024, "texture-ish size"},
        {1024, true, 1024, "exact"},
        {-4, false, 1, "negative is not a power"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value << ": " << c.why;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value << ": " << c.why;
    }
}

}  // namespace
}  // namespace engine
