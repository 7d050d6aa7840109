#pragma once
// Lays out UTF-8 text in a rectangle: explicit line breaks, wrapping, 9-way alignment, line
// spacing, truncation and best fit. Wrapping breaks Latin text at spaces and CJK text between any
// two characters (never before closing punctuation such as ，。！？ nor after opening punctuation),
// and breaks inside a word only when the word alone is wider than the line. Bad UTF-8 lays out as
// U+FFFD boxes; control characters other than line breaks and tabs are dropped.
//
// Everything is in pixels at the font size laid out (the caller scales for the canvas), y up; a
// glyph's rectangle is where its bitmap goes. The glyph source is the shared Font in the game and a
// fixed-metric stand-in in tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"

namespace engine {

// TextAnchor (UpperLeft ... LowerRight, row by row) is the 3D text's, so both kinds of text align
// alike.
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class TextLayout {
public:
    // What layout needs from a font.
    class GlyphSource {
    public:
        virtual ~GlyphSource() = default;
        virtual FontMetrics GetMetrics(int pixelSize) = 0;
        virtual Glyph GetGlyph(std::uint32_t codepoint, int pixelSize) = 0;
        virtual float GetKerning(std::uint32_t /*left*/, std::uint32_t /*right*/, int /*pixelSize*/) {
            return 0;
        }
        // Makes every glyph of the text ready before the final pass, so their atlas UVs agree.
        virtual void Prepare(std::string_view /*utf8*/, int /*pixelSize*/) {}
    };
    // A Font (with its fallbacks, all in its one atlas) as a glyph source.
    class FontSource final : public GlyphSource {
    public:
        explicit FontSource(Font& font) : _font(font) {}
        FontMetrics GetMetrics(int px) override { return _font.GetMetrics(px); }
        Glyph GetGlyph(std::uint32_t cp, int px) override { return _font.GetGlyph(cp, px); }
        float GetKerning(std::uint32_t l, std::uint32_t r, int px) override {
            return _font.GetKerning(l, r, px);
        }
        void Prepare(std::string_view text, int px) override { _font.RequestCharacters(text, px); }

    private:
        Font& _font;
    };

    struct Settings {
        int fontSize = 14;  // pixels per em
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1;  // multiple of the font's line height
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
        // Use the largest size in [minSize, maxSize] at which the text fits without breaking a
        // word; fontSize is then ignored.
        bool bestFit = false;
        int minSize = 10;
        int maxSize = 40;
    };

    struct PlacedGlyph {
        std::uint32_t codepoint = 0;
        Rect rect;  // bitmap rectangle, pixels
        Rect uv;    // in the font atlas
        int line = 0;
    };
    struct Line {
        std::string text;  // the characters on the line, UTF-8, trailing spaces dropped
        float x = 0;       // pen start
        float width = 0;   // advance width without trailing spaces
        float baseline = 0;
        int firstGlyph = 0;  // into Result::glyphs (glyphs with a bitmap only)
        int glyphCount = 0;
    };
    struct Result {
        std::vector<PlacedGlyph> glyphs;
        std::vector<Line> lines;  // the lines shown (after truncation)
        int fontSize = 0;         // the size used (differs from Settings::fontSize with best fit)
        float width = 0;          // widest line
        float height = 0;         // from the first line's ascender to the last line's descender
        bool truncated = false;   // lines were dropped because they did not fit the height
    };

    static Result Layout(std::string_view utf8, const Rect& rect, const Settings& settings,
                         GlyphSource& source);
    // Width of the widest line with no wrapping, and height of the block when wrapped to width.
    static float PreferredWidth(std::string_view utf8, int fontSize, GlyphSource& source);
    static float PreferredHeight(std::string_view utf8, float width, const Settings& settings,
                                 GlyphSource& source);

    // Break opportunities, exposed for tests: CJK ideographs, kana, Hangul and full-width forms.
    static bool IsCjk(std::uint32_t c);
};

}  // namespace engine
