/*
 * Implements a two-float value type whose arithmetic is all inline; just the stream output is
 * defined elsewhere. Several helpers are thin layers over others: Lerp clamps t and hands over to
 * LerpUnclamped, SignedAngle puts a sign on Angle, and Normalize stores the result of normalized.
 * The division operators do not test for zero, so callers must rule out a zero divisor if they
 * need finite results.
 */
#pragma once
// 2D vector for screen points, UI layout and ground-plane maths. == is exact; use Approximately
// for tolerant comparisons.
#include <cassert>
#include <cmath>
#include <iosfwd>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Index 0 is x and 1 is y. The range is checked by assert alone, so with NDEBUG defined any
    // other index refers to y.
    float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; a (near) zero vector stays zero.
    Vector2 normalized() const {
        const float m = magnitude();
        // Dividing by a tiny length would magnify rounding noise, so lengths up to 1e-5 give zero.
        // (3, 4) has length 5 and becomes (0.6, 0.8).
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }

    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    Vector2& operator*=(const Vector2& o) {
        x *= o.x;
        y *= o.y;
        return *this;
    }
    Vector2& operator/=(const Vector2& o) {
        x /= o.x;
        y /= o.y;
        return *this;
    }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    // t clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside [0, 1] extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    // Never overshoots target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        const float dx = target.x - current.x, dy = target.y - current.y;
        const float sq = dx * dx + dy * dy;
        // Returning target itself makes arrival exact, so callers can test for it with ==. The sq
        // == 0 case also prevents a division by zero below. A negative delta must skip the
        // distance test, because its square is positive; it moves the point away from target.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float d = std::sqrt(sq);
        // From (0, 0) to (3, 4) with a delta of 1, d is 5 and the result is (0.6, 0.8).
        return Vector2(current.x + dx / d * maxDistanceDelta, current.y + dy / d * maxDistanceDelta);
    }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }
    // std::fmin returns the other operand when one is NaN, so a NaN in one input does not spread
    // to the result. Max behaves the same way through std::fmax.
    static Vector2 Min(const Vector2& a, const Vector2& b) {
        return Vector2(std::fmin(a.x, b.x), std::fmin(a.y, b.y));
    }
    static Vector2 Max(const Vector2& a, const Vector2& b) {
        return Vector2(std::fmax(a.x, b.x), std::fmax(a.y, b.y));
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float sq = v.sqrMagnitude();
        // Comparing squares spares vectors within the limit the square root, and they come back
        // unchanged. (6, 8) with a limit of 5 is scaled by 0.5 to (3, 4).
        if (sq > maxLength * maxLength) {
            const float s = maxLength / std::sqrt(sq);
            return Vector2(v.x * s, v.y * s);
        }
        return v;
    }
    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine slightly past 1 or -1, where acos returns NaN, hence the
        // clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when to is counter-clockwise from from (x right, y up).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The sign is that of the 2D cross product: from (1, 0) to (0, 1) it is 1, giving +90. For
        // opposite vectors the product is 0, so the sign of the 180 rests on Mathf::Sign(0).
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // True when the two points are within eps of each other.
    static bool Approximately(const Vector2& a, const Vector2& b, float eps = 1e-5f) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        // eps is the radius of a circle, not a limit per component: points 0.8 eps apart on both
        // axes do not match, since 0.64 + 0.64 exceeds 1.
        return dx * dx + dy * dy <= eps * eps;
    }

    static constexpr Vector2 zero() { return Vector2(0.0f, 0.0f); }
    static constexpr Vector2 one() { return Vector2(1.0f, 1.0f); }
    static constexpr Vector2 up() { return Vector2(0.0f, 1.0f); }
    static constexpr Vector2 down() { return Vector2(0.0f, -1.0f); }
    static constexpr Vector2 left() { return Vector2(-1.0f, 0.0f); }
    static constexpr Vector2 right() { return Vector2(1.0f, 0.0f); }
};

inline Vector2 operator+(const Vector2& a, const Vector2& b) {
    return Vector2(a.x + b.x, a.y + b.y);
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
    return Vector2(a.x - b.x, a.y - b.y);
}
inline Vector2 operator-(const Vector2& a) {
    return Vector2(-a.x, -a.y);
}
inline Vector2 operator*(const Vector2& a, float s) {
    return Vector2(a.x * s, a.y * s);
}
inline Vector2 operator*(float s, const Vector2& a) {
    return Vector2(a.x * s, a.y * s);
}
inline Vector2 operator/(const Vector2& a, float s) {
    return Vector2(a.x / s, a.y / s);
}
// Component-wise, the same as Scale; use Dot for the scalar product.
inline Vector2 operator*(const Vector2& a, const Vector2& b) {
    return Vector2(a.x * b.x, a.y * b.y);
}
inline Vector2 operator/(const Vector2& a, const Vector2& b) {
    return Vector2(a.x / b.x, a.y / b.y);
}
inline bool operator==(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Vector2& v);

}  // namespace engine
