/*
 * Makes, blends and reads back rotations held as float quaternions, doing most of the arithmetic
 * in double through GLM and rounding to float at the end. Slerp, Angle, eulerAngles and
 * ToAngleAxis pass their inputs through NormalizedD, which replaces unusable quaternions by the
 * identity, so they need no checks of their own. The clamped blends only limit t before calling
 * the unclamped ones, and RotateTowards measures with Angle, then steps with SlerpUnclamped.
 * Directions or axes too short to normalise also give the identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <ostream>

#include "engine/math/Rotation_impl.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

// glm's quaternion constructor takes w first.
glm::dquat ToDQ(const Quaternion& q) {
    return glm::dquat(q.w, q.x, q.y, q.z);
}
Quaternion FromDQ(const glm::dquat& q) {
    return Quaternion(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                      static_cast<float>(q.w));
}

glm::dquat NormalizedD(const Quaternion& q) {
    glm::dquat d = ToDQ(q);
    const double len = glm::length(d);
    // The negated test catches NaN as well as near-zero lengths, and isfinite catches infinity;
    // GLM takes w first, so this is the identity.
    if (!(len > 1e-12) || !std::isfinite(len)) return glm::dquat(1, 0, 0, 0);
    return d / len;
}

// Wraps degrees into [0, 360) after the cast to float (a tiny negative must not become 360).
float WrapDegrees(double degrees) {
    // fmod keeps the sign, so -90 stays -90 and then becomes 270. An input of -1e-9 becomes
    // 359.999999999, which rounds to 360 as a float and is set to 0 by the last test.
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0) a += 360.0;
    float f = static_cast<float>(a);
    if (f >= 360.0f) f = 0.0f;
    return f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A quaternion holds the cosine and sine of half the turn, hence the 0.5.
    const double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
    const glm::dquat qx(std::cos(hx), std::sin(hx), 0, 0);
    const glm::dquat qy(std::cos(hy), 0, std::sin(hy), 0);
    const glm::dquat qz(std::cos(hz), 0, 0, std::sin(hz));
    // The rightmost factor acts first: z, then x, then y. eulerAngles is derived for this order,
    // so the two must change together.
    return FromDQ(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    glm::dvec3 a = detail::ToD(axis);
    const double len = glm::length(a);
    if (!(len > 1e-12)) return identity();
    a /= len;
    const double half = angleDegrees * kDeg2Rad * 0.5;
    const double s = std::sin(half);
    return FromDQ(glm::dquat(std::cos(half), a.x * s, a.y * s, a.z * s));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    glm::dvec3 a = detail::ToD(from), b = detail::ToD(to);
    const double la = glm::length(a), lb = glm::length(b);
    if (!(la > 1e-12) || !(lb > 1e-12)) return identity();
    a /= la;
    b /= lb;
    const double d = glm::dot(a, b);
    // For opposite vectors both 1 + d and the cross product vanish, leaving nothing to normalise.
    // A w of 0 is a half turn, here about the axis Perpendicular supplies.
    if (d < -1.0 + 1e-12) {
        const glm::dvec3 axis = detail::Perpendicular(a);
        return FromDQ(glm::dquat(0.0, axis.x, axis.y, axis.z));
    }
    const glm::dvec3 c = glm::cross(a, b);
    // (1 + cos, cross) already points along the half-angle quaternion, so no trigonometry is
    // needed. From x to y, d = 0 and c = (0, 0, 1), giving w = z = 0.7071: 90 degrees about z.
    return FromDQ(glm::normalize(glm::dquat(1.0 + d, c.x, c.y, c.z)));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    glm::dvec3 z = detail::ToD(forward);
    const double lz = glm::length(z);
    if (!(lz > 1e-12)) return identity();
    z /= lz;
    glm::dvec3 x = glm::cross(detail::ToD(upwards), z);
    const double lx = glm::length(x);
    // The cross product vanishes when upwards is zero or parallel to forward. The limit grows with
    // the length of upwards, so a long vector can't hide that it is parallel. Roll is then
    // undefined, and the shortest turn is used.
    if (!(lx > 1e-9 * std::max(1.0, static_cast<double>(upwards.magnitude())))) {
        return FromToRotation(Vector3::forward(), forward);
    }
    x /= lx;
    // Already unit length, as z and x are unit vectors at right angles; this is upwards with its
    // part along forward removed.
    const glm::dvec3 y = glm::cross(z, x);
    return FromDQ(glm::normalize(glm::quat_cast(glm::dmat3(x, y, z))));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // glm::slerp takes the shorter arc and falls back to a linear blend for nearly equal inputs.
    return FromDQ(glm::normalize(glm::slerp(NormalizedD(a), NormalizedD(b), static_cast<double>(t))));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; flipping b when the dot product is negative keeps the blend
    // on the shorter way.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion r(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                       a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t);
    // A straight blend between unit quaternions cuts inside the unit sphere, so its length has to
    // be restored.
    return r.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero. With an angle of 90 and a limit of 30,
    // t is 1/3; a negative limit turns away from to.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Relative rotation a^-1 * b; atan2 keeps small angles exact where acos(dot) would not.
    const glm::dquat r = glm::conjugate(NormalizedD(a)) * NormalizedD(b);
    const double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // Dropping the sign of w treats q and -q alike and keeps the result within [0, 180].
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(r.w)) * kRad2Deg);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (!(n > 0.0f)) return identity();
    // Dividing the conjugate by the squared length inverts non-unit quaternions too: w = 2 alone
    // gives n = 4 and w = 0.5.
    return Quaternion(-q.x / n, -q.y / n, -q.z / n, q.w / n);
}

Quaternion Quaternion::normalized() const {
    return FromDQ(NormalizedD(*this));
}

Vector3 Quaternion::eulerAngles() const {
    const glm::dquat q = NormalizedD(*this);
    // Elements of the rotation matrix R = Ry * Rx * Rz that isolate each angle.
    const double r02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    const double r12 = 2.0 * (q.y * q.z - q.w * q.x);  // -sin(x)
    const double r10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    // This is |cos(x)|, so x is found within [-90, 90] before wrapping. Euler(100, 0, 0) therefore
    // reads back as (80, 180, 180), the same rotation.
    const double cosX = std::hypot(r02, r22);
    const double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX > 1e-6) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: only y - z (x = +90) or y + z (x = -90) is defined; put it all in y.
        const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
        const double r20 = 2.0 * (q.x * q.z - q.w * q.y);
        // With z taken as 0, column 0 of R is (cos(y), 0, -sin(y)), which gives y directly.
        ey = std::atan2(-r20, r00);
        ez = 0.0;
    }
    return Vector3(WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg));
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    const glm::dquat q = NormalizedD(*this);
    const double v = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // w keeps its sign here, unlike in Angle, so the range is [0, 360] and -q gives 360 minus the
    // angle about the opposite axis.
    angleDegrees = static_cast<float>(2.0 * std::atan2(v, q.w) * kRad2Deg);
    // With almost no vector part there is no axis to recover, so a fixed one avoids dividing by
    // zero.
    if (v < 1e-12) {
        axis = Vector3::right();
    } else {
        axis = Vector3(static_cast<float>(q.x / v), static_cast<float>(q.y / v), static_cast<float>(q.z / v));
    }
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
