#pragma once
// Unit quaternion rotation (x, y, z vector part, w scalar part). Angles are degrees. Space is
// left-handed, y up: AngleAxis(90, up) * forward == right, and Euler(x, y, z) turns z degrees
// about z, then x about x, then y about y (q = qy * qx * qz).
// Default construction gives the identity rotation, so a zero-initialised Transform is valid.
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return Quaternion(0.0f, 0.0f, 0.0f, 1.0f); }
    // Degrees, applied z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of angleDegrees about axis (need not be unit); identity for a zero axis.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Rotation whose z axis points along forward and whose y axis is as close to upwards as
    // possible. Identity for a zero forward. When forward is parallel to upwards the rotation is
    // the shortest turn from (0, 0, 1) to forward (so LookRotation(up) == Euler(-90, 0, 0)).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // Shortest rotation taking direction from to direction to; identity if either is zero;
    // a half turn about some perpendicular axis when they are opposite.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped. Cheaper than Slerp.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Angle in degrees, [0, 180], of the rotation taking a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation.
    // Near x = +-90 (gimbal lock) z is reported as 0 and y carries the whole turn.
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    // Unit length copy; identity when the length is (near) zero.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    // angleDegrees in [0, 360]; axis is unit, (1, 0, 0) for the identity.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
    void SetLookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up()) {
        *this = LookRotation(forward, upwards);
    }

    // Rotation a after b: (a * b) * v == a * (b * v).
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return Quaternion(
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    }
    // Rotates v (q assumed unit length).
    friend Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // v' = v + w t + u x t with t = 2 u x v, u = (x, y, z).
        const float tx = 2.0f * (q.y * v.z - q.z * v.y);
        const float ty = 2.0f * (q.z * v.x - q.x * v.z);
        const float tz = 2.0f * (q.x * v.y - q.y * v.x);
        return Vector3(v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
                       v.z + q.w * tz + (q.x * ty - q.y * tx));
    }
    // Same rotation within float noise: |Dot| > 1 - 1e-6. q and -q compare equal (same rotation).
    friend bool operator==(const Quaternion& a, const Quaternion& b) {
        const float d = Dot(a, b);
        return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
    }
    friend bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
