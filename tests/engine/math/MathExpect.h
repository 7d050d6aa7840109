/*
 * Gives the maths tests comparisons that allow for rounding error. The functions return an
 * AssertionResult, so EXPECT_TRUE around a call prints both values and the tolerance on failure
 * instead of just "false".
 */
#pragma once
// Tolerant comparisons with readable failure messages for the maths tests.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::test {

// The default tolerance is absolute, not relative, so pass a larger eps when comparing large
// coordinates.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    if (Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float eps = 1e-4f) {
    if (Vector2::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << eps << " of " << expected;
}

// Compares rotations (q and -q are the same), much tighter than Quaternion ==.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float maxDegrees = 1e-3f) {
    const float angle = Quaternion::Angle(actual, expected);
    // A NaN angle fails this comparison and is reported as a difference, so a broken rotation
    // cannot pass as equal.
    if (angle <= maxDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " (euler " << actual.eulerAngles() << ") differs from " << expected << " (euler "
           << expected.eulerAngles() << ") by " << angle << " degrees";
}

}  // namespace engine::test
