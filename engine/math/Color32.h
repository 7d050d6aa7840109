#pragma once
// 8-bit-per-channel RGBA colour (vertex colours, textures, hex strings). Converts implicitly to and
// from Color: float channels are clamped to [0, 1] and rounded to the nearest step.
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}  // NOLINT: implicit
    constexpr operator Color() const {                                       // NOLINT: implicit
        return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    }

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

private:
    static std::uint8_t ToByte(float f) {
        if (!(f > 0.0f)) return 0;  // also NaN
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f));
    }
};

}  // namespace engine
