#pragma once
// 3D vector in world units. Space is left-handed: x right, y up, z forward. == is exact; use
// Approximately for tolerant comparisons. Converts implicitly to and from Vector2 (z dropped or 0),
// as Unity-style game code expects.
#include <cassert>
#include <cmath>
#include <iosfwd>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit by design
    constexpr operator Vector2() const { return Vector2(x, y); }      // NOLINT: implicit by design

    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; a (near) zero vector stays zero.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }

    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    Vector3& operator*=(const Vector3& o) {
        x *= o.x;
        y *= o.y;
        z *= o.z;
        return *this;
    }
    Vector3& operator/=(const Vector3& o) {
        x /= o.x;
        y /= o.y;
        z /= o.z;
        return *this;
    }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Standard component formula; in this left-handed space Cross(up, forward) == right.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static float SqrDistance(const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz;
    }
    // t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
    // Moves at most maxDistanceDelta (world units) and never overshoots target.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        const float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
        const float sq = dx * dx + dy * dy + dz * dz;
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float s = maxDistanceDelta / std::sqrt(sq);
        return Vector3(current.x + dx * s, current.y + dy * s, current.z + dz * s);
    }
    // Unsigned angle between the two directions in degrees, [0, 180]; 0 when either is zero.
    // Accurate for nearly parallel vectors too (no acos of a dot product).
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle from -> to in degrees, (-180, 180]; positive when the turn is clockwise seen looking
    // along axis (left-handed), e.g. SignedAngle(forward, right, up) == +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Component of vector along onNormal (onNormal need not be unit); zero for a zero normal.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal) {
        const float sq = Dot(onNormal, onNormal);
        if (sq < 1e-15f) return Vector3();
        return onNormal * (Dot(vector, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
        return vector - Project(vector, planeNormal);
    }
    // Mirror of inDirection about the plane with unit normal inNormal.
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) {
        return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return Vector3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return Vector3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float sq = v.sqrMagnitude();
        if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
        return v;
    }
    // Turns current's direction towards target's by at most maxRadiansDelta (radians) and moves its
    // length towards target's by at most maxMagnitudeDelta. A negative angle turns away, stopping
    // at the opposite direction. Zero vectors fall back to MoveTowards.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Spherical interpolation of direction and linear interpolation of length; t clamped.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Vector form of Mathf::SmoothDamp (same parameters and units); maxSpeed limits the speed of
    // the whole vector, not each component.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // True when the two points are within eps (world units) of each other.
    static bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
        return SqrDistance(a, b) <= eps * eps;
    }

    static constexpr Vector3 zero() { return Vector3(0.0f, 0.0f, 0.0f); }
    static constexpr Vector3 one() { return Vector3(1.0f, 1.0f, 1.0f); }
    static constexpr Vector3 up() { return Vector3(0.0f, 1.0f, 0.0f); }
    static constexpr Vector3 down() { return Vector3(0.0f, -1.0f, 0.0f); }
    static constexpr Vector3 left() { return Vector3(-1.0f, 0.0f, 0.0f); }
    static constexpr Vector3 right() { return Vector3(1.0f, 0.0f, 0.0f); }
    static constexpr Vector3 forward() { return Vector3(0.0f, 0.0f, 1.0f); }
    static constexpr Vector3 back() { return Vector3(0.0f, 0.0f, -1.0f); }
    static constexpr Vector3 positiveInfinity() {
        return Vector3(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    }
    static constexpr Vector3 negativeInfinity() {
        return Vector3(Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    }

    friend Vector3 operator+(const Vector3& a, const Vector3& b) {
        return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    friend Vector3 operator-(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    friend Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
    friend Vector3 operator*(const Vector3& a, float s) { return Vector3(a.x * s, a.y * s, a.z * s); }
    friend Vector3 operator*(float s, const Vector3& a) { return Vector3(a.x * s, a.y * s, a.z * s); }
    friend Vector3 operator/(const Vector3& a, float s) { return Vector3(a.x / s, a.y / s, a.z / s); }
    friend Vector3 operator*(const Vector3& a, const Vector3& b) {
        return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }
    friend Vector3 operator/(const Vector3& a, const Vector3& b) {
        return Vector3(a.x / b.x, a.y / b.y, a.z / b.z);
    }
    friend bool operator==(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace engine
