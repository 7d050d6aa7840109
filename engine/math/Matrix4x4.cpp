/*
 * Builds, combines and takes apart column-major 4x4 matrices, working out the products by hand and
 * leaving projections, inverse, transpose and determinant to GLM. Values cross into GLM and back
 * as a raw copy of sixteen floats, which works because both sides store column after column.
 * Rotate and LookAt go through TRS, so the quaternion-to-matrix formula exists once. lossyScale
 * and rotation undo that formula and must agree on which axis carries a mirror.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>

namespace engine {

namespace {

glm::mat4 G(const Matrix4x4& m) {
    glm::mat4 r;
    std::memcpy(&r[0][0], m.data(), sizeof(float) * 16);
    return r;
}

Matrix4x4 M(const glm::mat4& g) {
    return Matrix4x4::FromColumnMajor(&g[0][0]);
}

}  // namespace

Matrix4x4::Matrix4x4() {
    std::memset(_m, 0, sizeof(_m));
    // Element (n, n) sits at n * 4 + n, so the diagonal is 0, 5, 10 and 15.
    _m[0] = _m[5] = _m[10] = _m[15] = 1.0f;
}

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
    SetColumn(0, c0);
    SetColumn(1, c1);
    SetColumn(2, c2);
    SetColumn(3, c3);
}

Matrix4x4 Matrix4x4::FromColumnMajor(const float* sixteen) {
    Matrix4x4 r;
    std::memcpy(r._m, sixteen, sizeof(r._m));
    return r;
}

Matrix4x4 Matrix4x4::identity() {
    return Matrix4x4();
}

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    std::memset(r._m, 0, sizeof(r._m));
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    // Starting from the identity leaves only column 3 to fill: (row, 3) is at 12 + row.
    Matrix4x4 r;
    r._m[12] = t.x;
    r._m[13] = t.y;
    r._m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r._m[0] = s.x;
    r._m[5] = s.y;
    r._m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The terms below hold for a unit quaternion; another length distorts the matrix. For 90
    // degrees about z, z = w = 0.7071, so column 0 is (1 - 2 * 0.5, 2 * 0.5, 0) = (0, 1, 0): x
    // turns onto y.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    Matrix4x4 r;
    // Columns of the rotation matrix, each scaled by its axis' scale.
    r._m[0] = (1.0f - 2.0f * (y * y + z * z)) * scale.x;
    r._m[1] = (2.0f * (x * y + w * z)) * scale.x;
    r._m[2] = (2.0f * (x * z - w * y)) * scale.x;
    r._m[3] = 0.0f;
    r._m[4] = (2.0f * (x * y - w * z)) * scale.y;
    r._m[5] = (1.0f - 2.0f * (x * x + z * z)) * scale.y;
    r._m[6] = (2.0f * (y * z + w * x)) * scale.y;
    r._m[7] = 0.0f;
    r._m[8] = (2.0f * (x * z + w * y)) * scale.z;
    r._m[9] = (2.0f * (y * z - w * x)) * scale.z;
    r._m[10] = (1.0f - 2.0f * (x * x + y * y)) * scale.z;
    r._m[11] = 0.0f;
    r._m[12] = position.x;
    r._m[13] = position.y;
    r._m[14] = position.z;
    r._m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The comparisons are negated so that a NaN argument fails them too and gives the identity.
    if (!(fovDegrees > 0.0f && fovDegrees < 180.0f) || !(aspect > 0.0f) || !(zNear > 0.0f) ||
        !(zFar > 0.0f) || zNear == zFar) {
        return identity();
    }
    // Left-handed view space (camera looks down +z), OpenGL depth range [-1, 1].
    return M(glm::perspectiveLH_NO(fovDegrees * Mathf::Deg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Each of these differences is a divisor in the projection.
    if (left == right || bottom == top || zNear == zFar) return identity();
    return M(glm::orthoLH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // When to equals from, LookRotation gets a zero vector and gives the identity, leaving a plain
    // translation.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = G(*this);
    // Only an exact zero is caught; a nearly singular matrix is still inverted and can give huge
    // elements.
    if (glm::determinant(g) == 0.0f) return zero();
    return M(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
    return M(glm::transpose(G(*this)));
}

float Matrix4x4::determinant() const {
    return glm::determinant(G(*this));
}

bool Matrix4x4::isIdentity() const {
    // Exact, so a matrix that rounding has moved slightly off the identity gives false.
    return *this == identity();
}

Vector4 Matrix4x4::GetColumn(int i) const {
    // i must be 0 to 3; column i is the four consecutive floats from i * 4.
    const float* c = _m + i * 4;
    return Vector4(c[0], c[1], c[2], c[3]);
}

Vector4 Matrix4x4::GetRow(int i) const {
    // Neighbours in a row lie four floats apart, one in each column.
    return Vector4(_m[i], _m[4 + i], _m[8 + i], _m[12 + i]);
}

void Matrix4x4::SetColumn(int i, const Vector4& c) {
    float* d = _m + i * 4;
    d[0] = c.x;
    d[1] = c.y;
    d[2] = c.z;
    d[3] = c.w;
}

void Matrix4x4::SetRow(int i, const Vector4& r) {
    _m[i] = r.x;
    _m[4 + i] = r.y;
    _m[8 + i] = r.z;
    _m[12 + i] = r.w;
}

Vector3 Matrix4x4::lossyScale() const {
    // Lengths lose the sign, so the determinant has to reveal a mirror. Scale (2, -3, 4) has
    // determinant -24 and comes back as (-2, 3, 4); two negative axes cancel out and come back
    // positive.
    Vector3 s(GetColumn(0).xyz().magnitude(), GetColumn(1).xyz().magnitude(), GetColumn(2).xyz().magnitude());
    if (determinant() < 0.0f) s.x = -s.x;
    return s;
}

Quaternion Matrix4x4::rotation() const {
    glm::dvec3 c0(_m[0], _m[1], _m[2]), c1(_m[4], _m[5], _m[6]), c2(_m[8], _m[9], _m[10]);
    const double l0 = glm::length(c0), l1 = glm::length(c1), l2 = glm::length(c2);
    // A column of zero length has no direction to normalise; NaN lengths end here as well.
    if (!(l0 > 0.0) || !(l1 > 0.0) || !(l2 > 0.0)) return Quaternion::identity();
    c0 /= l0;
    c1 /= l1;
    c2 /= l2;
    // A mirrored basis is reported as a negative x scale (see lossyScale).
    if (glm::dot(glm::cross(c0, c1), c2) < 0.0) c0 = -c0;
    // quat_cast expects a pure rotation, so scale and mirror have to be gone by now.
    const glm::dquat q = glm::normalize(glm::quat_cast(glm::dmat3(c0, c1, c2)));
    return Quaternion(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                      static_cast<float>(q.w));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // With w at 0 there is no finite point to divide down to, so xyz is returned undivided.
    if (r.w == 0.0f) return r.xyz();
    const float inv = 1.0f / r.w;
    return Vector3(r.x * inv, r.y * inv, r.z * inv);
}

// a * b applies b first: each column of the result is a times the same column of b.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a._m[k * 4 + row] * b._m[col * 4 + k];
            r._m[col * 4 + row] = s;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    const float* d = m._m;
    return Vector4(d[0] * v.x + d[4] * v.y + d[8] * v.z + d[12] * v.w,
                   d[1] * v.x + d[5] * v.y + d[9] * v.z + d[13] * v.w,
                   d[2] * v.x + d[6] * v.y + d[10] * v.z + d[14] * v.w,
                   d[3] * v.x + d[7] * v.y + d[11] * v.z + d[15] * v.w);
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        // A NaN element makes a matrix unequal even to itself, while 0 and -0 count as equal.
        if (a._m[i] != b._m[i]) return false;
    }
    return true;
}

bool Matrix4x4::Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i) {
        // Negated so that a NaN difference counts as too large.
        if (!(std::fabs(a._m[i] - b._m[i]) <= eps)) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    out << '[';
    // Goes row by row although storage is by column, so the text reads like written maths.
    for (int row = 0; row < 4; ++row) {
        if (row) out << "; ";
        out << m(row, 0) << ' ' << m(row, 1) << ' ' << m(row, 2) << ' ' << m(row, 3);
    }
    return out << ']';
}

}  // namespace engine
