#pragma once
// Double-precision helpers shared by Vector3.cpp and Quaternion.cpp. Private to engine/math.
#include <cmath>
#include <glm/glm.hpp>

#include "engine/math/Vector3.h"

namespace engine::detail {

inline glm::dvec3 ToD(const Vector3& v) {
    return glm::dvec3(v.x, v.y, v.z);
}
inline Vector3 FromD(const glm::dvec3& v) {
    return Vector3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// A unit vector perpendicular to unit vector a, preferring the one closest to world up so that
// turning a horizontal direction "half way round" is a yaw, not a roll.
inline glm::dvec3 Perpendicular(const glm::dvec3& a) {
    glm::dvec3 p = glm::dvec3(0, 1, 0) - a * a.y;
    if (glm::dot(p, p) < 1e-12) p = glm::dvec3(1, 0, 0) - a * a.x;
    return glm::normalize(p);
}

// Rodrigues rotation of v about unit axis k by angle radians.
inline glm::dvec3 RotateAbout(const glm::dvec3& v, const glm::dvec3& k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + glm::cross(k, v) * s + k * (glm::dot(k, v) * (1.0 - c));
}

// Angle between unit-or-not vectors, radians, [0, pi]; well conditioned near 0 and pi.
inline double AngleBetween(const glm::dvec3& a, const glm::dvec3& b) {
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
}

}  // namespace engine::detail
