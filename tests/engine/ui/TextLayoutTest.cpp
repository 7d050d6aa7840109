// Text layout: line breaks, wrapping of Latin and Chinese text, alignment, truncation, best fit and
// bad UTF-8, on a glyph source with round metrics; then the real font for what only it can show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using uitest::FixedGlyphs;

namespace {

// Lays out short strings and checks line texts, pen positions and chosen sizes. Most tests use
// FixedGlyphs, whose widths are simple fractions of the font size, so the expected numbers can be
// worked out by hand; they start from Size20 and change one setting at a time. The tests with the
// default font check mainly relations, such as one width exceeding another, and are skipped when
// no font is found. The last one goes through a scaled canvas and a Text component, which needs a
// frame to run before its layout is read.
std::vector<std::string> Lines(const TextLayout::Result& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) out.push_back(l.text);
    return out;
}

// Base settings for the tests with fixed glyphs. Vertical overflow is on so that a low box does
// not drop lines; the truncation check turns it off itself.
TextLayout::Settings Size20(HorizontalWrapMode wrap = HorizontalWrapMode::Wrap) {
    TextLayout::Settings s;
    s.fontSize = 20;  // Latin 10 px, CJK 20 px, line height 24 px, ascender 16, descender -4
    s.horizontalOverflow = wrap;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return s;
}

// A row gives a text, a box width and the lines expected. In the row with closing punctuation,
// five ideographs would fill the 100 px exactly, but the full stop may not begin a line, so the
// character before it moves down too. Bad UTF-8 becomes one U+FFFD per byte: the cut-off sequence
// of two bytes gives two.
struct WrapCase {
    const char* why;
    const char* text;
    float width;
    HorizontalWrapMode wrap;
    // Line texts without the space or line break at which they were split; spaces inside a line
    // stay.
    std::vector<std::string> lines;
};

// Widths: 100 px holds ten Latin characters or five Chinese ones.
const WrapCase kWrapCases[] = {
    {"fits on one line", "hello", 100, HorizontalWrapMode::Wrap, {"hello"}},
    {"wraps at the space, which hangs", "hello world", 100, HorizontalWrapMode::Wrap, {"hello", "world"}},
    {"a trailing space does not push a full line over",
     "abcdefghij klm",
     100,
     HorizontalWrapMode::Wrap,
     {"abcdefghij", "klm"}},
    {"several words per line",
     "a bb ccc dddd eeeee",
     100,
     HorizontalWrapMode::Wrap,
     {"a bb ccc", "dddd eeeee"}},
    {"a word longer than the line is broken inside",
     "abcdefghijklmno",
     100,
     HorizontalWrapMode::Wrap,
     {"abcdefghij", "klmno"}},
    {"explicit line breaks, CR LF counted once, empty line kept",
     "one\r\ntwo\n\nthree",
     100,
     HorizontalWrapMode::Wrap,
     {"one", "two", "", "three"}},
    {"Chinese breaks between any two characters",
     "你好世界和平万岁",
     100,
     HorizontalWrapMode::Wrap,
     {"你好世界和", "平万岁"}},
    {"closing punctuation stays with the character before it",
     "你好世界和。平",
     100,
     HorizontalWrapMode::Wrap,
     {"你好世界", "和。平"}},
    {"mixed: a Latin word next to Chinese breaks at the script change",
     "获得 800 金币!",
     100,
     HorizontalWrapMode::Wrap,
     {"获得 800", "金币!"}},
    {"overflow mode never wraps",
     "hello world again",
     100,
     HorizontalWrapMode::Overflow,
     {"hello world again"}},
    {"invalid bytes become boxes and still wrap",
     "ab\xff\xfe\xc3",
     40,
     HorizontalWrapMode::Wrap,
     {"ab\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"}},
    {"a truncated multi-byte sequence at the end",
     "ok\xe4\xbd",
     100,
     HorizontalWrapMode::Wrap,
     {"ok\xEF\xBF\xBD\xEF\xBF\xBD"}},
    {"control characters are dropped",
     "a\x01"
     "b\x7f"
     "c",
     100,
     HorizontalWrapMode::Wrap,
     {"abc"}},
};

}  // namespace

TEST(TextLayoutTest, WrappingAndLineBreaks) {
    FixedGlyphs glyphs;
    for (const WrapCase& c : kWrapCases) {
        // The box is 500 px high, far more than these few lines need, so only the width decides
        // the result.
        const auto r = TextLayout::Layout(c.text, Rect(0, 0, c.width, 500), Size20(c.wrap), glyphs);
        EXPECT_EQ(Lines(r), c.lines) << c.why;
        for (const auto& l : r.lines) {
            // size() counts bytes, so empty lines and single Latin letters are exempt, while one
            // Chinese character, three bytes long, is still checked. Overflow rows are left out
            // because their line is meant to be too wide: 17 characters take 170 px in a box of
            // 100.
            if (c.wrap == HorizontalWrapMode::Wrap && l.text.size() > 1) {
                EXPECT_LE(l.width, c.width) << c.why << ": line '" << l.text << "' too wide";
            }
        }
    }
}

TEST(TextLayoutTest, NineWayAlignment) {
    FixedGlyphs glyphs;
    // Two lines of 20 px in a 100 x 100 box; block height 16 + 4 + 24 = 44 px.
    struct Case {
        TextAnchor anchor;
        // Each line is 20 px wide, so the 80 px left over give a start of 0, 40 or 80.
        float x;         // first line's pen start
        // y points up, and the first baseline is 16 below the top of the block. Upper: 100 - 16 =
        // 84. Middle: the 44 px block leaves 28 above it, so 72 - 16 = 56. Lower: the block's top
        // is at 44, giving 28, and the second baseline at 4 leaves just enough room for the
        // descender.
        float baseline;  // first line's baseline
    } const cases[] = {
        {TextAnchor::UpperLeft, 0, 84},     {TextAnchor::UpperCenter, 40, 84},
        {TextAnchor::UpperRight, 80, 84},   {TextAnchor::MiddleLeft, 0, 56},
        {TextAnchor::MiddleCenter, 40, 56}, {TextAnchor::MiddleRight, 80, 56},
        {TextAnchor::LowerLeft, 0, 28},     {TextAnchor::LowerCenter, 40, 28},
        {TextAnchor::LowerRight, 80, 28},
    };
    for (const Case& c : cases) {
        TextLayout::Settings s = Size20();
        s.alignment = c.anchor;
        const auto r = TextLayout::Layout("ab\ncd", Rect(0, 0, 100, 100), s, glyphs);
        // ASSERT rather than EXPECT, as the checks below index into the lines and would read out
        // of range if one were missing.
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_FLOAT_EQ(r.lines[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.lines[0].baseline, c.baseline) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.lines[1].baseline, c.baseline - 24) << "line height apart";
        EXPECT_FLOAT_EQ(r.height, 44);
        // Glyph boxes follow the pen: 'c' starts the second line.
        ASSERT_EQ(r.glyphs.size(), 4u);
        // The line break produces no glyph, so index 2 is the first character after it.
        EXPECT_EQ(r.glyphs[2].codepoint, U'c');
        EXPECT_FLOAT_EQ(r.glyphs[2].rect.x, r.lines[1].x);
        EXPECT_FLOAT_EQ(r.glyphs[2].rect.yMax(), r.lines[1].baseline + 16) << "bitmap top at the ascender";
    }
}

TEST(TextLayoutTest, LineSpacingTruncationAndBestFit) {
    FixedGlyphs glyphs;
    TextLayout::Settings s = Size20();
    s.lineSpacing = 1.5f;
    auto r = TextLayout::Layout("a\nb\nc", Rect(0, 0, 100, 200), s, glyphs);
    // The upper line has the larger baseline, so this difference is positive: 24 * 1.5 = 36.
    EXPECT_FLOAT_EQ(r.lines[1].baseline - r.lines[2].baseline, 36) << "1.5 line heights";

    // Truncate keeps only lines that fit whole: 20 + 24 = 44 px for two lines, 68 for three.
    s = Size20();
    s.verticalOverflow = VerticalWrapMode::Truncate;
    r = TextLayout::Layout("a\nb\nc", Rect(0, 0, 100, 50), s, glyphs);
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"a", "b"}));
    // The flag is how a caller learns that lines were dropped; with overflow, the same text and
    // box must leave it false.
    EXPECT_TRUE(r.truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    r = TextLayout::Layout("a\nb\nc", Rect(0, 0, 100, 50), s, glyphs);
    EXPECT_EQ(r.lines.size(), 3u) << "overflow draws past the bottom";
    EXPECT_FALSE(r.truncated);

    // Best fit picks the largest size that fits without breaking a word: "abcdef" is 3 x size
    // wide, so 60 px of width allows 20; 20 px of height (ascender + descender = size) allows 20.
    s = Size20();
    // With best fit on, the size comes from the range minSize..maxSize and not from the fontSize
    // of 20 that Size20 sets.
    s.bestFit = true;
    s.minSize = 4;
    // Above every size expected below, so the box or the minimum decides and never this limit.
    s.maxSize = 64;
    r = TextLayout::Layout("abcdef", Rect(0, 0, 60, 100), s, glyphs);
    EXPECT_EQ(r.fontSize, 20) << "width-bound";
    // The width would allow 200, so the height decides. It counts here although vertical overflow
    // is on.
    r = TextLayout::Layout("abcdef", Rect(0, 0, 600, 30), s, glyphs);
    EXPECT_EQ(r.fontSize, 30) << "height-bound";
    // A width of 5 allows a size of only 5 / 3, below minSize, so the result is the minimum even
    // though the text does not fit.
    r = TextLayout::Layout("abcdef", Rect(0, 0, 5, 5), s, glyphs);
    EXPECT_EQ(r.fontSize, 4) << "nothing fits: the minimum";
}

TEST(TextLayoutTest, PreferredSizes) {
    FixedGlyphs glyphs;
    // The second line is the widest, four letters of 10 px. The next check gets the same 40 from
    // two ideographs of 20 px.
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("ab\nabcd", 20, glyphs), 40) << "widest line, no wrapping";
    EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("金币", 20, glyphs), 40);
    // The 30 is the width available: "ab cd" needs 50 px and wraps into two lines, 16 + 4 + 24 =
    // 44 px high.
    EXPECT_FLOAT_EQ(TextLayout::PreferredHeight("ab cd", 30, Size20(), glyphs), 44)
        << "two lines when wrapped";
}

// The real default font: Latin letters and Chinese in one line, from one atlas; ideographs
// wider than letters.
TEST(TextWithFontTest, ChineseAndEnglishInOneLine) {
    Font* font = Font::Default();
    if (!font) GTEST_SKIP() << "neither fonts-dejavu-core nor fonts-droid-fallback is installed";
    // A missing font skips the test, but a font that lacks one of the scripts fails it, since the
    // widths compared below would mean nothing.
    ASSERT_TRUE(font->CanRender(U'G') && font->CanRender(U'金')) << "both scripts are needed here";
    TextLayout::FontSource src(*font);
    const float wide = TextLayout::PreferredWidth("金币金币", 24, src);
    const float narrow = TextLayout::PreferredWidth("coin", 24, src);
    // Both strings have four characters, so the widths compare directly. The expected ratio is
    // about 2, and 1.5 leaves room for the real font's metrics.
    EXPECT_GT(wide, narrow * 1.5f) << "ideographs take about a full em each, letters about half";
    TextLayout::Settings s;
    s.fontSize = 24;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Wrapped at about two and a half ideographs, the line breaks between characters.
    auto r = TextLayout::Layout("获得金币成功", Rect(0, 0, 24 * 2.5f, 300), s, src);
    // The box is 60 px wide: two ideographs of about 24 px fit, a third would need about 72.
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"获得", "金币", "成功"}));
    r = TextLayout::Layout("Get 800 金币!", Rect(0, 0, 400, 300), s, src);
    // Three letters, three digits, two ideographs and the exclamation mark. The count also fixes
    // the indices used below: 0 is G and 6 is the first ideograph.
    ASSERT_EQ(r.glyphs.size(), 9u) << "every character but the spaces has ink";
    for (const auto& g : r.glyphs) {
        EXPECT_GT(g.uv.width, 0) << "came from the atlas";
        // Texture coordinates are fractions of the atlas, so they have to stay within 0..1.
        EXPECT_GE(g.uv.xMin(), 0);
        EXPECT_LE(g.uv.xMax(), 1);
    }
    EXPECT_LT(r.glyphs[0].rect.width, r.glyphs[6].rect.width) << "G is narrower than 金";
}

TEST(TextWithFontTest, LabelLaysOutInCanvasUnitsAtTheScreenSize) {
    Font* font = Font::Default();
    if (!font) GTEST_SKIP() << "fonts-droid-fallback is not installed";
    Runtime rt;
    rt.GetSystem<RenderSystem>().setScreenSize({2560, 1440});
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280, 720});
    auto* go = GameObject::Create("label");
    go->transform()->SetParent(root->transform(), false);
    auto* text = go->AddComponent<Text>();
    // In canvas units, as is the font size below. 300 is ample for eight characters at size 20, so
    // the label stays on one line.
    text->rectTransform()->setSizeDelta({300, 100});
    text->setFontSize(20);
    text->setText("Hello 你好");
    // The canvas gets its scale of 2 during this frame, and the label's font size in pixels
    // depends on it.
    rt.RunFrames(1);
    const auto& layout = text->layout();
    EXPECT_EQ(layout.fontSize, 40) << "rasterised at twice the size on a canvas scaled by 2";
    ASSERT_EQ(layout.lines.size(), 1u);
    // Glyphs are made at 40 px, but the width has to be divided by the canvas scale again; left in
    // pixels it would be about twice the preferred width, far outside this tolerance.
    EXPECT_NEAR(layout.lines[0].width, text->preferredWidth(), 2.f) << "reported back in canvas units";
    EXPECT_EQ(layout.glyphs.size(), 7u) << "seven glyphs with ink, the space has none";
}
