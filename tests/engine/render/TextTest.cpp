/*
 * Checks the path of text from bytes to geometry: UTF-8 is decoded to code points, fonts turn
 * these into glyphs packed in a growing atlas, and TextMesh lays the glyphs out as quads. Font
 * checks mostly compare signs, sizes and order instead of exact pixels, so they don't hang on one
 * font's precise shapes. The font tests open real font files and fail if these are not installed.
 * Tests that create game objects use a fixture holding a Runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Bounds.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Each byte that fits no valid sequence gives one replacement, and decoding resumes at the very
// next byte. That is why E4 BD, cut short, yields two and F4 90 80 80 yields four. The closing
// loop round-trips one code point for each encoded length, from one to four bytes.
TEST(Utf8, DecodesCharactersAndReplacesBrokenBytesOneAtATime) {
    constexpr std::uint32_t R = Utf8::kReplacement;
    struct Case {
        const char* why;
        std::string text;
        std::vector<std::uint32_t> expected;
    };
    // The broken rows would give plausible numbers if only the bit pattern were read: C0 AF would
    // become 0x2F, ED A0 80 would become 0xD800 and F4 90 80 80 would become 0x110000. The decoder
    // has to check the value as well as the shape.
    const Case cases[] = {
        {"ascii", "Hi!", {'H', 'i', '!'}},
        {"two-byte", "\xC3\xA9", {0xE9}},
        {"Chinese", "\xE4\xBD\xA0\xE5\xA5\xBD", {0x4F60, 0x597D}},
        {"four-byte", "\xF0\x9F\x98\x80", {0x1F600}},
        {"truncated at the end", "a\xE4\xBD", {'a', R, R}},
        {"stray continuation byte", "\x80z", {R, 'z'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"surrogate half", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead byte", "\xFF", {R}},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8::Decode(c.text), c.expected) << c.why;
    for (std::uint32_t cp : {0x41u, 0xE9u, 0x4F60u, 0x1F600u})
        EXPECT_EQ(Utf8::Decode(Utf8::Encode(cp)), std::vector{cp});
}

TEST(Font, TheDefaultFontDrawsEnglishAndChinese) {
    Font* f = Font::Default();
    ASSERT_NE(f, nullptr) << "install fonts-dejavu-core and fonts-droid-fallback";
    for (std::uint32_t cp : {U'A', U'g', U'5', U'你', U'兵', U'！'}) {
        SCOPED_TRACE(cp);
        EXPECT_TRUE(f->CanRender(cp));
        const Glyph g = f->GetGlyph(cp, 32);
        EXPECT_TRUE(g.found);
        EXPECT_GT(g.advance, 0);
        EXPECT_GT(g.size.x * g.size.y, 0);
        // The bitmap really is in the atlas: some coverage inside its rectangle.
        int covered = 0;
        for (int y = 0; y < static_cast<int>(g.atlasRect.height); ++y)
            for (int x = 0; x < static_cast<int>(g.atlasRect.width); ++x)
                covered +=
                    f->texture()
                        ->GetPixel(static_cast<int>(g.atlasRect.x) + x, static_cast<int>(g.atlasRect.y) + y)
                        .a > 128;
        // Asking for more than four texels above half coverage makes a blank or barely touched
        // rectangle fail.
        EXPECT_GT(covered, 4);
    }
    const FontMetrics m = f->GetMetrics(32);
    EXPECT_GT(m.ascender, 0);
    EXPECT_LT(m.descender, 0);
    // The descender is negative, so subtracting it adds the part below the baseline. With an
    // ascender of 30 and a descender of -8, the line height must be at least 37.5.
    EXPECT_GE(m.lineHeight, m.ascender - m.descender - 0.5f);
    // Descenders hang below the baseline, capitals do not.
    EXPECT_LT(f->GetGlyph('g', 32).bearing.y - f->GetGlyph('g', 32).size.y, 0);
    // bearing.y is the height of the bitmap's top over the baseline, so taking off the bitmap's
    // height gives its bottom edge.
    EXPECT_GE(f->GetGlyph('H', 32).bearing.y - f->GetGlyph('H', 32).size.y, 0);
    // A private-use character no face has: the missing box, marked as such.
    EXPECT_FALSE(f->GetGlyph(0xE123, 32).found);
    EXPECT_GT(f->MeasureWidth("Hello", 32), f->MeasureWidth("Hi", 32));
}

TEST(Font, BadFilesGiveNullAndSayWhy) {
    const std::string junk = ::testing::TempDir() + "not-a-font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(junk) << "this is not a font";
    struct Case {
        const char* why;
        std::string path;
        const char* said;
    };
    const Case cases[] = {
        {"missing file", "/no/such/font.ttf", "not found"},
        {"not a font", junk, "not a font"},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps one row's messages from satisfying the next.
        LogCapture log;
        EXPECT_EQ(Font::Load(c.path), nullptr) << c.why;
        EXPECT_TRUE(log.Contains(c.path)) << c.why;
        EXPECT_TRUE(log.Contains(c.said)) << c.why;
    }
    std::remove(junk.c_str());
}

// Once a falls back to b, adding a to b would close a cycle in which a lookup for a missing
// character could go round without end. The second call must leave b's list empty and log the
// refusal.
TEST(Font, FallbacksMayNotLoopBackToTheFont) {
    auto a = Font::Load(Font::kDefaultLatinPath);
    auto b = Font::Load(Font::kDefaultPath);
    ASSERT_TRUE(a && b);
    // Without this check, the later success would not prove that the fallback supplied the
    // character.
    EXPECT_FALSE(a->CanRender(U'你'));
    a->AddFallback(b);
    EXPECT_TRUE(a->CanRender(U'你'));
    LogCapture log;
    b->AddFallback(a);
    EXPECT_TRUE(b->fallbacks().empty());
    EXPECT_TRUE(log.Contains("falls back"));
}

TEST(GlyphAtlas, GrowsWhenFullKeepingPackedGlyphsWhereTheyWere) {
    // A 20-texel bitmap takes 21 with its gap, so a side of 64 holds only 3 x 3 = 9 of them and
    // forty adds must force growth.
    GlyphAtlas atlas(64, 256);
    std::vector<std::uint8_t> bitmap(20 * 20, 200);
    std::vector<Rect> placed;
    for (int i = 0; i < 40; ++i) {
        Rect r;
        ASSERT_TRUE(atlas.Add(20, 20, bitmap.data(), 20, r)) << i;
        placed.push_back(r);
    }
    EXPECT_GT(atlas.size(), 64);
    EXPECT_GT(atlas.generation(), 1u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // Still there after every growth, and no two overlap.
        EXPECT_EQ(atlas.texture()->GetPixel(static_cast<int>(placed[i].x), static_cast<int>(placed[i].y)).a,
                  200);
        // Starting at i + 1 compares each pair once: 40 * 39 / 2 = 780 checks.
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].Overlaps(placed[j])) << i << " " << j;
    }
    // 256 x 256 holds at most (256 / 21)^2 = 144 of them.
    int more = 0;
    // The loop ends only when Add refuses, so it also shows that growth stops at the maximum.
    Rect r;
    while (atlas.Add(20, 20, bitmap.data(), 20, r)) ++more;
    EXPECT_EQ(atlas.size(), 256);
    EXPECT_LT(40 + more, 145);
    // The bitmap has just 400 bytes, far fewer than 300 x 10, so Add must refuse on size before it
    // reads pixels.
    EXPECT_FALSE(atlas.Add(300, 10, bitmap.data(), 300, r));  // wider than the largest atlas
}

TEST(Font, RequestingManyCharactersGrowsTheAtlasAndReportsIt) {
    auto f = Font::Load(Font::kDefaultPath);
    ASSERT_TRUE(f);
    std::string text;
    for (std::uint32_t cp = 0x4E00; cp < 0x4E00 + 700; ++cp) text += Utf8::Encode(cp);
    // Fetched before the bulk request, to have a position from the smaller atlas to compare with.
    const Glyph first = f->GetGlyph(0x4E00, 64);
    EXPECT_TRUE(f->RequestCharacters(text, 64));
    const Glyph again = f->GetGlyph(0x4E00, 64);
    EXPECT_EQ(again.atlasRect, first.atlasRect);
    // uv is a fraction of the texture side, so it halves when the side doubles although atlasRect
    // stays put. A uv kept from before a growth has to be fetched again.
    EXPECT_LT(again.uv.width, first.uv.width);     // same pixels, bigger texture
    EXPECT_FALSE(f->RequestCharacters(text, 64));  // all cached now
}

class TextMeshTest : public ::testing::Test {
protected:
    TextMesh* Make(const std::string& text, TextAnchor anchor, TextAlignment align = TextAlignment::Left) {
        auto* t = GameObject::Create("Text")->AddComponent<TextMesh>();
        t->setText(text);
        t->setAnchor(anchor);
        t->setAlignment(align);
        t->setFontSize(32);
        t->setCharacterSize(1.0f);
        return t;
    }
    // Starts from the first vertex, not the origin, which would otherwise always be inside the
    // bounds. The list must not be empty.
    static Bounds Extent(const std::vector<TextMesh::Vertex>& v) {
        Bounds b(v.front().position, Vector3::zero());
        for (const auto& x : v) b.Encapsulate(x.position);
        return b;
    }
    Runtime rt;
};

TEST_F(TextMeshTest, OneQuadPerVisibleCharacterPlacedByTheAnchor) {
    ASSERT_NE(Font::Default(), nullptr);
    TextMesh* centred = Make("AB CD", TextAnchor::MiddleCenter);
    const auto& v = centred->Build();
    EXPECT_EQ(v.size(), 4u * 4u);  // the space draws nothing
    const Bounds c = Extent(v);
    EXPECT_NEAR(c.center().x, 0.0f, 0.05f);
    // At font size 32 and character size 1, 32 font pixels make one world unit. An ascender of 30
    // and a descender of -8 would give a height of 38 / 32 = 1.1875.
    EXPECT_NEAR(
        centred->size().y,
        Font::Default()->GetMetrics(32).ascender / 32.0f - Font::Default()->GetMetrics(32).descender / 32.0f,
        1e-4f);

    TextMesh* upperLeft = Make("AB CD", TextAnchor::UpperLeft);
    const Bounds ul = Extent(upperLeft->Build());
    EXPECT_GE(ul.min().x, -0.01f);
    EXPECT_LE(ul.max().y, 0.01f);
    // The anchor only shifts the text, so the width must match the centred one.
    EXPECT_NEAR(ul.size().x, c.size().x, 1e-4f);
}

TEST_F(TextMeshTest, LinesStackDownwardsAndAlignRight) {
    ASSERT_NE(Font::Default(), nullptr);
    TextMesh* one = Make("Wide line", TextAnchor::UpperRight, TextAlignment::Right);
    TextMesh* two = Make("Wide line\nab", TextAnchor::UpperRight, TextAlignment::Right);
    EXPECT_GT(two->size().y, one->size().y * 1.5f);
    // The last four vertices form the final quad. Taking the larger x of its two middle ones finds
    // the right edge without relying on which of them lies there.
    const auto& v = two->Build();
    // The last quad is the 'b' of the second line: right-aligned, it ends near x = 0.
    const float right = std::max(v[v.size() - 2].position.x, v[v.size() - 3].position.x);
    EXPECT_NEAR(right, 0.0f, 0.1f);
    EXPECT_LT(v.back().position.y, Extent(one->Build()).min().y);
    // A new text rebuilds the quads.
    two->setText("x");
    EXPECT_EQ(two->Build().size(), 4u);
}

}  // namespace
}  // namespace engine
