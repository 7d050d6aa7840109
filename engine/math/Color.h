#pragma once
// Linear RGBA colour, each channel a float normally in [0, 1] (values above 1 are allowed for HDR).
// Default construction is transparent black (0, 0, 0, 0).
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
    static constexpr Color black() { return Color(0.0f, 0.0f, 0.0f, 1.0f); }
    static constexpr Color red() { return Color(1.0f, 0.0f, 0.0f, 1.0f); }
    static constexpr Color green() { return Color(0.0f, 1.0f, 0.0f, 1.0f); }
    static constexpr Color blue() { return Color(0.0f, 0.0f, 1.0f, 1.0f); }
    static constexpr Color yellow() { return Color(1.0f, 0.92156863f, 0.015686275f, 1.0f); }
    static constexpr Color cyan() { return Color(0.0f, 1.0f, 1.0f, 1.0f); }
    static constexpr Color magenta() { return Color(1.0f, 0.0f, 1.0f, 1.0f); }
    static constexpr Color gray() { return Color(0.5f, 0.5f, 0.5f, 1.0f); }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return Color(0.0f, 0.0f, 0.0f, 0.0f); }

    // t clamped to [0, 1].
    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    static Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return Color(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                     x.a + (y.a - x.a) * t);
    }

    // Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; the '#' may be left out; also the
    // short forms "#RGB" / "#RGBA"). Anything else gives nullopt: the caller knows where the text
    // came from and logs it.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBB" or, with alpha, "#RRGGBBAA"; channels clamped to [0, 1] and rounded.
    std::string ToHex(bool withAlpha = false) const;

    // h, s, v in [0, 1] (h wraps). hdr keeps v above 1 unclamped.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    // Inverse of HSVToRGB, ignoring alpha; h in [0, 1), 0 for greys.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // Same colour with a different alpha.
    constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }

    // True when every channel is within eps.
    static bool Approximately(const Color& x, const Color& y, float eps = 1e-4f);

    Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    Color& operator*=(const Color& o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }
    Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }

    friend Color operator+(const Color& x, const Color& y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    friend Color operator-(const Color& x, const Color& y) {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    // Channel-wise product (tinting).
    friend Color operator*(const Color& x, const Color& y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    friend Color operator*(const Color& x, float s) { return Color(x.r * s, x.g * s, x.b * s, x.a * s); }
    friend Color operator*(float s, const Color& x) { return Color(x.r * s, x.g * s, x.b * s, x.a * s); }
    friend Color operator/(const Color& x, float s) { return Color(x.r / s, x.g / s, x.b / s, x.a / s); }
    friend bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
