/*
 * Converts colours between float channels, hex text and hue/saturation/value, where hue is a
 * fraction of a full turn. Hex conversion goes through 0 to 255 integers, so a round trip can lose
 * precision. The HSV pair splits the hue circle into six sectors, and both directions must agree
 * on their numbering.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float f) {
    // The comparison is false for NaN as well, so NaN becomes 0 and never reaches the rounding.
    return f > 0.0f ? Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f) : 0;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int digits[8];
    for (std::size_t i = 0; i < n; ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Alpha starts opaque, so the 3- and 6-digit forms leave it at 255.
    int channels[4] = {0, 0, 0, 255};
    const bool shortForm = n <= 4;
    // Short forms use one digit per channel, long forms two. Multiplying a digit by 17 repeats it:
    // 8 * 17 = 136 = 0x88.
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t c = 0; c < count; ++c) {
        // "#F80" means "#FF8800".
        channels[c] = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
    }
    return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

std::string Color::ToHex(bool withAlpha) const {
    // Exactly fits '#', eight digits and the terminating zero.
    char buf[10];
    if (withAlpha) {
        std::snprintf(buf, sizeof(buf), "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    } else {
        std::snprintf(buf, sizeof(buf), "#%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    }
    return buf;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c(v, v, v, 1.0f);
    // With zero saturation or value the hue has no effect, and c is already the right grey or
    // black.
    if (s != 0.0f && v != 0.0f) {
        const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
        int sector = static_cast<int>(std::floor(h6));
        const float f = h6 - static_cast<float>(sector);
        sector %= 6;  // h == 1 wraps to red
        // p is the lowest channel; across a sector q falls from v to p while t rises from p to v.
        // For h = 0.5, h6 is 3 and f is 0, so sector 3 yields (p, v, v), a cyan.
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0:
                c = Color(v, t, p);
                break;
            case 1:
                c = Color(q, v, p);
                break;
            case 2:
                c = Color(p, v, t);
                break;
            case 3:
                c = Color(p, q, v);
                break;
            case 4:
                c = Color(t, p, v);
                break;
            default:
                c = Color(v, p, q);
                break;
        }
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float mx = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
    const float mn = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = mx - mn;
    v = mx;
    s = mx > 0.0f ? delta / mx : 0.0f;
    // Greys have no hue; returning 0 here also avoids dividing by a zero delta.
    if (!(delta > 0.0f)) {
        h = 0.0f;
        return;
    }
    float hue;
    // Exact comparison works because mx is a copy of one of the channels.
    if (mx == rgb.r) {
        hue = (rgb.g - rgb.b) / delta;
    } else if (mx == rgb.g) {
        hue = (rgb.b - rgb.r) / delta + 2.0f;
    } else {
        hue = (rgb.r - rgb.g) / delta + 4.0f;
    }
    hue /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, wrapped to
    // 0.917.
    if (hue < 0.0f) hue += 1.0f;
    // Adding 1 to a tiny negative hue can round to exactly 1, which this folds back to 0.
    if (hue >= 1.0f) hue -= 1.0f;
    h = hue;
}

bool Color::Approximately(const Color& x, const Color& y, float eps) {
    return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps && std::fabs(x.b - y.b) <= eps &&
           std::fabs(x.a - y.a) <= eps;
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
