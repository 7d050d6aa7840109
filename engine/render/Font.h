#pragma once
// A TrueType/OpenType face loaded with FreeType, rasterised on demand into a GlyphAtlas that grows
// as new characters appear. Metrics and layout need no GL: the atlas is a plain Texture that the
// renderer uploads when a GL context draws it.
//
// A font can have fallback fonts: a character its own face lacks comes from the first fallback
// that has it, rasterised into this font's atlas, so a mixed line still draws from one texture.
// The default font is DejaVu Sans for Latin with Droid Sans Fallback for Chinese (Debian's
// DroidSansFallbackFull.ttf has CJK but no Latin letters).
//
// Sizes are pixel sizes (pixels per em). Glyphs are cached per (character, size).
//
//   Font* font = Font::Default();               // null, with an error in the log, if missing
//   font->RequestCharacters(text, 24);          // rasterise everything first, then lay out
//   Glyph g = font->GetGlyph(U'你', 24);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

// One glyph at one pixel size. Pixels; y up. The quad of a glyph drawn with its pen at (penX,
// baselineY) spans x in [penX + bearing.x, + size.x] and y in [baselineY + bearing.y - size.y,
// baselineY + bearing.y].
struct Glyph {
    std::uint32_t codepoint = 0;
    bool found = false;  // the face has this character (else the face's "missing" box is used)
    float advance = 0;   // pen move to the next character, pixels
    Vector2 bearing;     // from pen on the baseline to the bitmap's left and top edges
    Vector2 size;        // bitmap width and height (0 for spaces)
    Rect atlasRect;      // where it is in the atlas, atlas pixels, origin bottom-left
    Rect uv;             // atlasRect in normalised UVs of the atlas at the time of the call
};

struct FontMetrics {
    float ascender = 0;    // baseline to the top of tall letters, pixels (positive)
    float descender = 0;   // baseline to the bottom of descenders, pixels (negative)
    float lineHeight = 0;  // baseline to baseline, pixels
};

class Font {
public:
    // Debian's fonts-droid-fallback: Chinese, Japanese, Korean (no Latin letters).
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    // Debian's fonts-dejavu-core: Latin, Greek, Cyrillic.
    static constexpr const char* kDefaultLatinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null, with an error naming the file and the reason, when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> LoadFromMemory(std::vector<std::uint8_t> bytes, const std::string& name);
    // The default font (kDefaultLatinPath with kDefaultPath as its fallback), loaded once per
    // process and shared. A missing file is reported once, naming the Debian package to install;
    // the other file still serves. Null only when both are missing.
    static Font* Default();
    static std::shared_ptr<Font> DefaultShared();

    const std::string& name() const { return _name; }
    // This font's own face has the character.
    bool HasCharacter(std::uint32_t codepoint) const;
    // This face or a fallback has it.
    bool CanRender(std::uint32_t codepoint) const;

    // Characters this face lacks are looked up in the fallbacks, in the order added. A font that
    // would end up falling back to itself is refused.
    void AddFallback(std::shared_ptr<Font> fallback);
    const std::vector<std::shared_ptr<Font>>& fallbacks() const { return _fallbacks; }

    // Over this face and its fallbacks (the tallest ascender, deepest descender, largest line
    // height), so mixed lines keep one spacing.
    FontMetrics GetMetrics(int pixelSize) const;
    // Rasterises the glyph into the atlas on first use. A character no face has gives this face's
    // "missing" box with found == false. Sizes are clamped to [1, 512].
    Glyph GetGlyph(std::uint32_t codepoint, int pixelSize);
    // Extra pen move between two characters (negative pulls them together); 0 without kerning data
    // or when the two come from different faces.
    float GetKerning(std::uint32_t left, std::uint32_t right, int pixelSize) const;
    // Rasterises every character of the UTF-8 text at this size. Returns true if the atlas grew
    // (then UVs fetched earlier are stale). Call before laying out a string so that its glyphs'
    // UVs all belong to one atlas size.
    bool RequestCharacters(std::string_view utf8, int pixelSize);
    // Width of one line of text (advances plus kerning; line breaks are not handled here).
    float MeasureWidth(std::string_view utf8, int pixelSize);

    GlyphAtlas& atlas() { return _atlas; }
    const std::shared_ptr<Texture>& texture() const { return _atlas.texture(); }

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::string name);
    // The face that draws the character: this one, a fallback's, or null.
    Face* FaceFor(std::uint32_t codepoint) const;
    FontMetrics OwnMetrics(int pixelSize) const;
    std::unique_ptr<Face> _face;
    std::string _name;
    GlyphAtlas _atlas;
    std::vector<std::shared_ptr<Font>> _fallbacks;
};

}  // namespace engine
