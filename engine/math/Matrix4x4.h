#pragma once
// 4x4 float matrix stored column-major (element (row, col) at data()[col * 4 + row]), the layout
// OpenGL and glm::mat4 use, so data() can go straight to glUniformMatrix4fv with transpose false.
// Vectors are columns: M * v, and TRS(t, r, s) == Translate(t) * Rotate(r) * Scale(s).
//
// Projection convention: view space is left-handed like the world (x right, y up, the camera looks
// down +z), so a camera's world-to-view matrix is simply TRS(position, rotation, one).inverse().
// Perspective and Ortho map that view space to OpenGL clip space: x, y, z in [-w, w], with the near
// plane at NDC z = -1 and the far plane at NDC z = +1.
#include <iosfwd>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // Default construction gives the identity (not zero) so an unset matrix transforms nothing.
    Matrix4x4();
    // Columns c0..c3.
    Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);
    static Matrix4x4 FromColumnMajor(const float* sixteen);

    static Matrix4x4 identity();
    static Matrix4x4 zero();
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // fovDegrees is the full vertical field of view; aspect is width / height; near and far are
    // positive distances along +z. Degenerate arguments (fov outside (0, 180), aspect <= 0,
    // near <= 0, near == far) give the identity rather than infinities.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // View-space box to the clip cube; near maps to NDC z = -1. Degenerate (zero-size) boxes give
    // the identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix placing an object at from with its +z towards to (the camera's own
    // TRS, not a view matrix: the view matrix is LookAt(...).inverse()).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // Zero matrix when singular (determinant exactly 0), never NaNs.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    float& operator()(int row, int col) { return _m[col * 4 + row]; }
    float operator()(int row, int col) const { return _m[col * 4 + row]; }
    float* data() { return _m; }
    const float* data() const { return _m; }

    Vector4 GetColumn(int i) const;
    Vector4 GetRow(int i) const;
    void SetColumn(int i, const Vector4& c);
    void SetRow(int i, const Vector4& r);
    // Translation part (column 3).
    Vector3 GetPosition() const { return Vector3(_m[12], _m[13], _m[14]); }
    // Rotation of the upper 3x3 with scale removed (assumes no shear).
    Quaternion rotation() const;
    // Lengths of the basis columns, the x one negated when the matrix mirrors.
    Vector3 lossyScale() const;

    // Full projective transform with the divide by w (use for projection matrices).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform, no divide (faster; for TRS matrices).
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return Vector3(_m[0] * p.x + _m[4] * p.y + _m[8] * p.z + _m[12],
                       _m[1] * p.x + _m[5] * p.y + _m[9] * p.z + _m[13],
                       _m[2] * p.x + _m[6] * p.y + _m[10] * p.z + _m[14]);
    }
    // Direction: upper 3x3 only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const {
        return Vector3(_m[0] * v.x + _m[4] * v.y + _m[8] * v.z, _m[1] * v.x + _m[5] * v.y + _m[9] * v.z,
                       _m[2] * v.x + _m[6] * v.y + _m[10] * v.z);
    }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, const Vector4& v);
    // Exact element comparison.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
    // Largest element difference <= eps.
    static bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);

private:
    float _m[16];
};

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace engine
