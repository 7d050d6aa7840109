/*
 * Computes angles between vectors, turns and blends directions, and eases a point towards a
 * target. Angles and rotations run in double precision through the glm helpers and are narrowed to
 * float at the end. RotateTowards and SlerpUnclamped split their inputs into length and unit
 * direction, turn the direction with TurnTowards, then apply a length worked out separately.
 * SmoothDamp carries its state between calls in currentVelocity, so the caller must pass the same
 * variable back each time.
 */
#include "engine/math/Vector3.h"

#include <ostream>

#include "engine/math/Rotation_impl.h"

namespace engine {

using detail::FromD;
using detail::ToD;

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    return static_cast<float>(detail::AngleBetween(ToD(from), ToD(to)) * (180.0 / 3.14159265358979323846));
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    // Only the sign of the dot product is used, so axis need not be unit length.
    return angle * Mathf::Sign(Dot(axis, Cross(from, to)));
}

namespace {

// Turns unit direction a towards unit direction b by step radians (negative turns away);
// the axis is their common normal, or a perpendicular when they are (anti)parallel.
glm::dvec3 TurnTowards(const glm::dvec3& a, const glm::dvec3& b, double step) {
    glm::dvec3 axis = glm::cross(a, b);
    const double len = glm::length(axis);
    axis = len > 1e-12 ? axis / len : detail::Perpendicular(a);
    return detail::RotateAbout(a, axis, step);
}

}  // namespace

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const double curMag = current.magnitude(), tgtMag = target.magnitude();
    // A near-zero vector has no usable direction, so the move is a straight line and
    // maxRadiansDelta is ignored.
    if (curMag < 1e-6 || tgtMag < 1e-6) return MoveTowards(current, target, maxMagnitudeDelta);
    const glm::dvec3 a = ToD(current) / curMag, b = ToD(target) / tgtMag;
    const double angle = detail::AngleBetween(a, b);
    const double mag =
        Mathf::MoveTowards(static_cast<float>(curMag), static_cast<float>(tgtMag), maxMagnitudeDelta);
    // With the target direction in reach, b is used as it is, which avoids rounding from a
    // rotation.
    if (maxRadiansDelta >= angle) return FromD(b * mag);
    // Turning away stops once it points exactly opposite.
    const double step = std::max(static_cast<double>(maxRadiansDelta), angle - 3.14159265358979323846);
    // With angle at pi/2 and a maxRadiansDelta of -3, step is held at -pi/2, which lands opposite
    // b.
    return FromD(TurnTowards(a, b, step) * mag);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const double magA = a.magnitude(), magB = b.magnitude();
    if (magA < 1e-6 || magB < 1e-6) return LerpUnclamped(a, b, t);
    const glm::dvec3 da = ToD(a) / magA, db = ToD(b) / magB;
    const double angle = detail::AngleBetween(da, db);
    // Lengths 2 and 4 at t = 0.5 give 3, while the direction has turned through half the angle.
    const double mag = magA + (magB - magA) * t;
    return FromD(TurnTowards(da, db, angle * t) * mag);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The negated test also catches a NaN deltaTime; currentVelocity is left untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling std::exp: x = 1 gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTo = target;
    // Shortening the gap to maxSpeed * smoothTime is what limits the speed. The damping then aims
    // at clampedTarget, while originalTo keeps the real target for the arrival check.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // Arriving must not overshoot.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        // Output lies beyond the target as seen from current. Clearing the velocity as well stops
        // the next call from carrying on past it.
        output = originalTo;
        currentVelocity = Vector3();
    }
    return output;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
