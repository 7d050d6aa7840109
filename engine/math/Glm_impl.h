#pragma once
// Engine-internal bridge to GLM for libraries that hand maths to GL or other GLM users (render).
// Not for game code: game headers never see GLM types. Layouts match, so conversions are copies.
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

inline glm::vec2 ToGlm(const Vector2& v) {
    return glm::vec2(v.x, v.y);
}
inline glm::vec3 ToGlm(const Vector3& v) {
    return glm::vec3(v.x, v.y, v.z);
}
inline glm::vec4 ToGlm(const Vector4& v) {
    return glm::vec4(v.x, v.y, v.z, v.w);
}
// glm::quat's constructor takes w first.
inline glm::quat ToGlm(const Quaternion& q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}
inline glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 r;
    std::memcpy(&r[0][0], m.data(), sizeof(float) * 16);
    return r;
}

inline Vector2 FromGlm(const glm::vec2& v) {
    return Vector2(v.x, v.y);
}
inline Vector3 FromGlm(const glm::vec3& v) {
    return Vector3(v.x, v.y, v.z);
}
inline Vector4 FromGlm(const glm::vec4& v) {
    return Vector4(v.x, v.y, v.z, v.w);
}
inline Quaternion FromGlm(const glm::quat& q) {
    return Quaternion(q.x, q.y, q.z, q.w);
}
inline Matrix4x4 FromGlm(const glm::mat4& m) {
    return Matrix4x4::FromColumnMajor(&m[0][0]);
}

}  // namespace engine
