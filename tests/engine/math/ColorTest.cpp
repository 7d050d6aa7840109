/*
 * Checks colours as float channels and their conversions to and from hex text, HSV and 8-bit
 * Color32. Conversions are run in both directions where possible, so an error in one half shows up
 * against the other. Float colours may leave the 0..1 range during arithmetic; the limits are
 * applied when converting to hex or to bytes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {
namespace {

TEST(Color, FromHex) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
        const char* why;
    };
    // A short form repeats each digit, so 8 becomes 0x88, and alpha is 1 when the text has none.
    // Anything but 3, 4, 6 or 8 hex digits after one optional hash is refused as a whole.
    const Case cases[] = {
        {"#FF0000", true, Color::red(), "six digits"},
        {"#00ff0080", true, Color(0, 1, 0, 128 / 255.0f), "eight digits, lower case"},
        {"3366CC", true, Color(0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f), "no hash"},
        {"#F80", true, Color(1, 0x88 / 255.0f, 0), "short form doubles each digit"},
        {"#F808", true, Color(1, 0x88 / 255.0f, 0, 0x88 / 255.0f), "short form with alpha"},
        {"#12345", false, {}, "five digits"},
        {"#GG0000", false, {}, "not hex"},
        {"", false, {}, "empty"},
        {"#", false, {}, "hash only"},
        {"##FF0000", false, {}, "two hashes"},
        {"#FF0000 ", false, {}, "trailing space"},
    };
    for (const auto& c : cases) {
        const auto parsed = Color::FromHex(c.text);
        // Has to be an ASSERT: the lines below dereference the result, which is not allowed when
        // it is empty.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.why;
        if (c.ok) {
            EXPECT_TRUE(Color::Approximately(*parsed, c.expected, 1e-6f)) << c.why << ": " << *parsed;
        }
    }
}

TEST(Color, HexRoundTrip) {
    const Color c(0x12 / 255.0f, 0xAB / 255.0f, 0xEF / 255.0f, 0x40 / 255.0f);
    EXPECT_EQ(c.ToHex(), "#12ABEF");
    EXPECT_EQ(c.ToHex(true), "#12ABEF40");
    EXPECT_TRUE(Color::Approximately(*Color::FromHex(c.ToHex(true)), c, 1e-6f));
    // The middle channel also pins the rounding: 0.5 * 255 = 127.5 goes up to 128, which is 80 in
    // hex.
    EXPECT_EQ(Color(2, -1, 0.5f).ToHex(), "#FF0080") << "out-of-range channels clamp";
}

TEST(Color, HsvRoundTrip) {
    struct Case {
        float h, s, v;
        Color rgb;
        const char* why;
    };
    // Hue runs from 0 to 1 round the circle, so green is a third. For the pastel row the lowest
    // channel is v * (1 - s) = 0.8 * 0.5 = 0.4. Grey could have any hue, and 0 is the agreed
    // answer.
    const Case cases[] = {
        {0, 1, 1, Color::red(), "red"},
        {1.0f / 3, 1, 1, Color::green(), "green"},
        {2.0f / 3, 1, 1, Color::blue(), "blue"},
        {0, 0, 0.5f, Color::gray(), "grey has no hue"},
        {0.5f, 0.5f, 0.8f, Color(0.4f, 0.8f, 0.8f), "pastel cyan"},
        {5.0f / 6, 1, 1, Color::magenta(), "last sector"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(c.h, c.s, c.v), c.rgb)) << c.why;
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.why;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.why;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.why;
    }
    // Tested one way only, as converting red back gives hue 0, not 1.
    EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(1.0f, 1, 1), Color::red())) << "hue 1 wraps to red";
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, true).r, 2.0f) << "HDR keeps bright values";
    EXPECT_EQ(Color::HSVToRGB(0, 0, 2, false).r, 1.0f);
}

TEST(Color, Color32ConversionRoundsAndClamps) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end. All 256 values must survive the trip through float unchanged.
    for (int i = 0; i < 256; ++i) {
        const auto b = static_cast<std::uint8_t>(i);
        const Color32 c32(b, b, b, b);
        ASSERT_EQ(Color32(static_cast<Color>(c32)), c32) << i;
    }
    // Limits apply before the narrowing to bytes: 1.5 gives 255 and -0.2 gives 0. A NaN compares
    // false with everything, so it needs a defined result, which is 0.
    const Color32 c = Color(1.5f, -0.2f, 0.5f, std::nanf(""));
    EXPECT_EQ(c, Color32(255, 0, 128, 0));
}

TEST(Color, ArithmeticAndLerp) {
    EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 1, 1), Color(0.5f, 0.25f, 1, 1)) << "tint";
    // Addition includes alpha and does not clamp, so 1 + 1 gives 2.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white()) << "t clamped";
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color::clear().a, 0.0f);
}

}  // namespace
}  // namespace engine
