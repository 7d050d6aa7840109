/*
 * Turns a string into lines of placed glyph rectangles. Clean decodes and filters the text,
 * BreakLines splits it into index ranges using widths from a Measurer, and Layout picks a size,
 * drops lines that do not fit and places glyphs from the first baseline down. The preferred-size
 * functions share Clean and BreakLines, so they follow the same wrapping rules. A Measurer belongs
 * to one pixel size, so each size tried needs its own.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/render/Utf8.h"

namespace engine {

namespace {

bool IsSpace(std::uint32_t c) {
    return c == ' ' || c == '\t';
}

// Characters a line must not start with (they belong to the character before them).
bool NoLineStart(std::uint32_t c) {
    switch (c) {
        case ',':
        case '.':
        case '!':
        case '?':
        case ')':
        case ']':
        case '}':
        case ':':
        case ';':
        case '%':
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF09:
        case 0x3009:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3015:
        case 0xFF3D:
        case 0xFF5D:
        case 0x201D:
        case 0x2019:
        case 0x30FC:
        case 0x2026:
        case 0xFF05:
            return true;
        default:
            return false;
    }
}

// Characters a line must not end with (they belong to the character after them).
bool NoLineEnd(std::uint32_t c) {
    switch (c) {
        case '(':
        case '[':
        case '{':
        case 0xFF08:
        case 0x3008:
        case 0x300A:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x3014:
        case 0xFF3B:
        case 0xFF5B:
        case 0x201C:
        case 0x2018:
            return true;
        default:
            return false;
    }
}

// The prohibitions come first because they must win over the other rules: 0x3001 lies in the CJK
// range, yet no line may start with it. Two Latin letters reach the last line and give false,
// which keeps words whole.
bool BreakBefore(std::uint32_t prev, std::uint32_t c) {
    if (NoLineStart(c) || NoLineEnd(prev)) return false;
    if (IsSpace(prev)) return true;
    return TextLayout::IsCjk(c) || TextLayout::IsCjk(prev);
}

// Code points to lay out: line breaks unified to '\n', other control characters dropped.
std::vector<std::uint32_t> Clean(std::string_view utf8) {
    std::vector<std::uint32_t> raw = Utf8::Decode(utf8);
    std::vector<std::uint32_t> out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::uint32_t c = raw[i];
        // A pair of '\r' and '\n' counts as one break and a lone '\r' as another, so "a\r\n\rb"
        // yields two breaks.
        if (c == '\r') {
            out.push_back('\n');
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))) {
            out.push_back(c);
        }
    }
    return out;
}

// A half-open range of indices into the cleaned text. Neighbouring spans can have gaps between
// them, since line breaks and the spaces before a wrap belong to neither.
struct Span {
    std::size_t begin, end;  // characters shown, trailing spaces excluded
    float width;
    bool forced;  // broken inside a word
};

// Fetches each distinct code point once for its pixel size. The references Get returns survive
// later insertions, because unordered_map does not move its elements. The cached glyphs include
// their UVs, which is why Layout creates its final Measurer only after Prepare.
class Measurer {
public:
    Measurer(TextLayout::GlyphSource& src, int px) : _src(src), _px(px) {}
    const Glyph& Get(std::uint32_t c) {
        auto it = _cache.find(c);
        if (it == _cache.end()) it = _cache.emplace(c, _src.GetGlyph(c, _px)).first;
        return it->second;
    }
    float Kerning(std::uint32_t l, std::uint32_t r) { return _src.GetKerning(l, r, _px); }
    // Kerning is added only between characters inside the range, so the first one on a line is not
    // kerned against the line before.
    float Width(const std::vector<std::uint32_t>& cps, std::size_t b, std::size_t e) {
        float w = 0;
        for (std::size_t i = b; i < e; ++i) {
            if (i > b) w += Kerning(cps[i - 1], cps[i]);
            w += Get(cps[i]).advance;
        }
        return w;
    }

private:
    TextLayout::GlyphSource& _src;
    int _px;
    std::unordered_map<std::uint32_t, Glyph> _cache;
};

// The outer loop takes one paragraph per pass and the inner one cuts it into lines. The inner loop
// runs at least once, so an empty paragraph still gives an empty span: empty text has one line and
// "a\n" has two.
std::vector<Span> BreakLines(const std::vector<std::uint32_t>& cps, float maxWidth, Measurer& m) {
    std::vector<Span> spans;
    const std::size_t n = cps.size();
    std::size_t paraStart = 0;
    while (true) {
        std::size_t paraEnd = paraStart;
        while (paraEnd < n && cps[paraEnd] != '\n') ++paraEnd;
        std::size_t lineStart = paraStart;
        bool first = true;
        do {
            if (!first)
                while (lineStart < paraEnd && IsSpace(cps[lineStart])) ++lineStart;
            float w = 0;
            bool hasContent = false, forced = false;
            // A candidate equal to lineStart means no break opportunity has been found yet;
            // breakAt keeps paraEnd if nothing overflows.
            std::size_t candidate = lineStart, breakAt = paraEnd;
            for (std::size_t j = lineStart; j < paraEnd; ++j) {
                const std::uint32_t c = cps[j];
                const float adv = m.Get(c).advance + (j > lineStart ? m.Kerning(cps[j - 1], c) : 0.f);
                if (IsSpace(c)) {
                    // Spaces never push a line over: at the end of a line they hang outside it.
                    w += adv;
                    continue;
                }
                if (j > lineStart && BreakBefore(cps[j - 1], c)) candidate = j;
                // Requiring content first puts at least one visible character on a line, so even
                // width 0 makes progress. With advances of 10, no kerning and width 35, "ab cd"
                // overflows at 'd' or earlier: 'c' would reach 40, so the line breaks before 'c'.
                // "abc" at width 15 has no candidate and is split before 'b' as forced.
                if (hasContent && w + adv > maxWidth + 1e-3f) {
                    if (candidate > lineStart) {
                        breakAt = candidate;
                    } else {
                        breakAt = j;
                        forced = true;
                    }
                    break;
                }
                w += adv;
                hasContent = true;
            }
            std::size_t end = breakAt;
            while (end > lineStart && IsSpace(cps[end - 1])) --end;
            // The width is measured again because w can include trailing spaces, or characters
            // that have moved to the next line.
            spans.push_back({lineStart, end, m.Width(cps, lineStart, end), forced});
            lineStart = breakAt;
            first = false;
        } while (lineStart < paraEnd);
        if (paraEnd >= n) break;
        paraStart = paraEnd + 1;
    }
    return spans;
}

// Only the gaps between lines use the advance. With ascender 12, descender -3 and advance 20,
// three lines take 15 + 40 = 55.
float BlockHeight(std::size_t lines, const FontMetrics& fm, float lineAdvance) {
    if (lines == 0) return 0;
    return (fm.ascender - fm.descender) + static_cast<float>(lines - 1) * lineAdvance;
}

// Depends on the anchors being numbered row by row, three to a row: value 5 gives column 2 here
// and row 1 in Row, the right end of the middle row.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

float SafeSpacing(float s) {
    return std::isfinite(s) ? s : 1.f;
}

}  // namespace

bool TextLayout::IsCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // radicals, CJK punctuation, kana, ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);
}

TextLayout::Result TextLayout::Layout(std::string_view utf8, const Rect& rect, const Settings& s,
                                      GlyphSource& source) {
    const std::vector<std::uint32_t> cps = Clean(utf8);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    // A negative width is treated as 0. An infinite one never triggers the overflow test, so only
    // explicit line breaks split the text.
    const float maxWidth = wrap ? std::max(rect.width, 0.f) : std::numeric_limits<float>::infinity();
    const float spacing = SafeSpacing(s.lineSpacing);

    int px = std::clamp(s.fontSize, 1, 512);
    if (s.bestFit) {
        const int lo0 = std::clamp(s.minSize, 1, 512);
        const int hi0 = std::clamp(s.maxSize, lo0, 512);
        // A size fits when the block is no taller than the rectangle, no word had to be split and,
        // without wrapping, no line is too wide. Half a pixel of excess is tolerated.
        auto fits = [&](int size) {
            Measurer m(source, size);
            const std::vector<Span> spans = BreakLines(cps, maxWidth, m);
            const FontMetrics fm = source.GetMetrics(size);
            if (BlockHeight(spans.size(), fm, fm.lineHeight * spacing) > rect.height + 0.5f) return false;
            for (const Span& sp : spans)
                if (sp.forced || (!wrap && sp.width > rect.width + 0.5f)) return false;
            return true;
        };
        // Binary search, which takes it that sizes below a fitting one fit as well. For 10 to 40
        // it tries 25 first, then 33 if that fits or 17 if not. When nothing fits, the minimum is
        // used.
        int lo = lo0, hi = hi0, best = lo0;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        px = best;
    }

    // Rasterise first so that every UV fetched below belongs to one atlas size.
    source.Prepare(utf8, px);
    Measurer m(source, px);
    const std::vector<Span> spans = BreakLines(cps, maxWidth, m);
    const FontMetrics fm = source.GetMetrics(px);
    const float lineAdvance = fm.lineHeight * spacing;

    std::size_t shown = spans.size();
    Result out;
    out.fontSize = px;
    // With ascender 12, descender -3, advance 20 and height 40, three lines (55) are cut to two
    // (35). A rectangle too short for one line leaves none, with height 0.
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        while (shown > 0 && BlockHeight(shown, fm, lineAdvance) > rect.height + 0.5f) --shown;
        out.truncated = shown < spans.size();
    }
    out.height = BlockHeight(shown, fm, lineAdvance);

    float blockTop;
    // Y points up. A block taller than the rectangle therefore spills out below for the upper row,
    // equally at both ends for the middle row and above for the lower row.
    switch (Row(s.alignment)) {
        case 0:
            blockTop = rect.yMax();
            break;
        case 1:
            blockTop = rect.center().y + out.height * 0.5f;
            break;
        default:
            blockTop = rect.yMin() + out.height;
            break;
    }
    const float firstBaseline = blockTop - fm.ascender;

    for (std::size_t li = 0; li < shown; ++li) {
        const Span& sp = spans[li];
        Line line;
        line.width = sp.width;
        line.baseline = firstBaseline - static_cast<float>(li) * lineAdvance;
        switch (Column(s.alignment)) {
            case 0:
                line.x = rect.xMin();
                break;
            case 1:
                line.x = rect.xMin() + (rect.width - sp.width) * 0.5f;
                break;
            default:
                line.x = rect.xMax() - sp.width;
                break;
        }
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        float pen = line.x;
        for (std::size_t j = sp.begin; j < sp.end; ++j) {
            const std::uint32_t c = cps[j];
            if (j > sp.begin) pen += m.Kerning(cps[j - 1], c);
            const Glyph& g = m.Get(c);
            // Characters without a bitmap, such as spaces, still move the pen and enter the line's
            // text, so glyph indices are not character indices.
            if (g.size.x > 0 && g.size.y > 0) {
                PlacedGlyph pg;
                pg.codepoint = c;
                // The vertical bearing is the bitmap's top above the baseline: baseline 100,
                // bearing 9 and height 11 put the bottom edge at 98.
                pg.rect = Rect(pen + g.bearing.x, line.baseline + g.bearing.y - g.size.y, g.size.x, g.size.y);
                pg.uv = g.uv;
                pg.line = static_cast<int>(li);
                out.glyphs.push_back(pg);
            }
            pen += g.advance;
            line.text += Utf8::Encode(c);
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    return out;
}

float TextLayout::PreferredWidth(std::string_view utf8, int fontSize, GlyphSource& source) {
    Measurer m(source, std::clamp(fontSize, 1, 512));
    float w = 0;
    // The cleaned text is a temporary that is gone before the loop body runs; the spans hold only
    // indices and widths, so they do not depend on it.
    for (const Span& sp : BreakLines(Clean(utf8), std::numeric_limits<float>::infinity(), m))
        w = std::max(w, sp.width);
    return w;
}

// Best fit and truncation play no part: the height covers all lines at fontSize, whatever the
// vertical mode.
float TextLayout::PreferredHeight(std::string_view utf8, float width, const Settings& s,
                                  GlyphSource& source) {
    const int px = std::clamp(s.fontSize, 1, 512);
    Measurer m(source, px);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const auto spans =
        BreakLines(Clean(utf8), wrap ? std::max(width, 0.f) : std::numeric_limits<float>::infinity(), m);
    const FontMetrics fm = source.GetMetrics(px);
    return BlockHeight(spans.size(), fm, fm.lineHeight * SafeSpacing(s.lineSpacing));
}

}  // namespace engine
