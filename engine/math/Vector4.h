/*
 * Plain value arithmetic on four floats, with all four components treated alike, so w is added,
 * scaled and measured like the rest. The operators return new values and leave their operands
 * untouched; only the fields and the mutable subscript change a vector in place.
 */
#pragma once
// Four floats: homogeneous points, matrix columns and shader parameters.
#include <cassert>
#include <cmath>
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // The caller picks w: under a 4x4 affine transform, 1 lets translation move the vector and 0
    // leaves only its linear part.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // Drops w (no perspective divide).
    constexpr Vector3 xyz() const { return Vector3(x, y, z); }

    // Returns a reference, so v[3] = 1 writes w. With NDEBUG the assert is gone, and an index
    // outside 0 to 2 falls through to w.
    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Includes w: (1, 2, 2, 4) gives 25, hence a magnitude of 5.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Clamping t keeps the result between the ends: from x = 2 to 6, t = 0.25 gives 3 and t = 1.5
    // gives 6.
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        t = Mathf::Clamp01(t);
        return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                       a.w + (b.w - a.w) * t);
    }
    static constexpr Vector4 zero() { return Vector4(0.0f, 0.0f, 0.0f, 0.0f); }
    static constexpr Vector4 one() { return Vector4(1.0f, 1.0f, 1.0f, 1.0f); }

    friend Vector4 operator+(const Vector4& a, const Vector4& b) {
        return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }
    friend Vector4 operator-(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }
    friend Vector4 operator-(const Vector4& a) { return Vector4(-a.x, -a.y, -a.z, -a.w); }
    friend Vector4 operator*(const Vector4& a, float s) {
        return Vector4(a.x * s, a.y * s, a.z * s, a.w * s);
    }
    friend Vector4 operator*(float s, const Vector4& a) {
        return Vector4(a.x * s, a.y * s, a.z * s, a.w * s);
    }
    friend Vector4 operator/(const Vector4& a, float s) {
        return Vector4(a.x / s, a.y / s, a.z / s, a.w / s);
    }
    // Exact comparison with no tolerance: 0 equals -0, and a vector holding NaN differs even from
    // itself.
    friend bool operator==(const Vector4& a, const Vector4& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace engine
