/*
 * Loads outline fonts through FreeType and turns characters into glyph images packed in an atlas.
 * GetGlyph is the centre: it finds a face that has the character, in this font or its fallbacks,
 * renders it once per size and caches the result in this font, whichever face supplied it.
 * Measuring and preloading text both go through it. Each face holds one current pixel size, so
 * code that reads metrics, kerning or glyphs must call SetSize first.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

// Owns the FreeType handles. Either may still be null when a load fails half way, hence the checks
// in the destructor. The face is released before its library, and bytes, being a member, outlives
// both calls.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from here for its whole life
    int currentSize = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    bool warnedFull = false;

    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    void SetSize(int px) {
        if (px == currentSize) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        currentSize = px;
    }
};

namespace {
constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
int ClampSize(int px) {
    return std::clamp(px, kMinSize, kMaxSize);
}
// Size in the upper 32 bits, code point in the lower: code point 65 at size 16 gives 16 * 2^32 +
// 65. Sizes must be clamped first, so that equal renderings share one key.
std::uint64_t Key(std::uint32_t cp, int px) {
    return (static_cast<std::uint64_t>(px) << 32) | cp;
}
// FreeType's 26.6 fixed point counts 64ths of a pixel: 96 becomes 1.5.
float From26_6(FT_Pos v) {
    return static_cast<float>(v) / 64.0f;
}
}  // namespace

Font::Font(std::unique_ptr<Face> face, std::string name)
    : _face(std::move(face)), _name(std::move(name)), _atlas(1024, 4096) {
    _atlas.texture()->setName(_name + " atlas");
}

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFromMemory(std::vector<std::uint8_t> bytes, const std::string& name) {
    auto face = std::make_unique<Face>();
    // Moved into the Face before FreeType sees the data, because the opened face keeps pointing
    // into this buffer.
    face->bytes = std::move(bytes);
    if (face->bytes.empty()) {
        Log::Error("Font ", name, ": empty file");
        return nullptr;
    }
    if (FT_Init_FreeType(&face->library) != 0) {
        Log::Error("Font ", name, ": FreeType failed to start");
        return nullptr;
    }
    const FT_Error err = FT_New_Memory_Face(face->library, face->bytes.data(),
                                            static_cast<FT_Long>(face->bytes.size()), 0, &face->face);
    if (err != 0 || !face->face) {
        // Leaves the destructor with only the library to release.
        face->face = nullptr;
        Log::Error("Font ", name, ": not a font FreeType can read (error ", err, ")");
        return nullptr;
    }
    if (!(face->face->face_flags & FT_FACE_FLAG_SCALABLE)) {
        Log::Error("Font ", name, ": only scalable (outline) fonts are supported");
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    return std::shared_ptr<Font>(new Font(std::move(face), name));
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font ", path, ": file not found");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadFromMemory(std::move(bytes), path);
}

namespace {
std::shared_ptr<Font> LoadDefaultPart(const char* path, const char* package, const char* covers) {
    // Probed here so the log can name the package to install, which the plain message from Load
    // would not.
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        Log::Error("Font: ", path, " is missing, so ", covers, " text shows boxes; install Debian's ",
                   package, " (scripts/debian-packages.txt)");
        return nullptr;
    }
    return Font::Load(path);
}
}  // namespace

// Loading is tried once, and a failure is remembered too, so a missing file is logged once rather
// than at every call. Latin comes first in look-ups with the other font as its fallback; if just
// one loads it serves alone, and if neither does the result is null.
std::shared_ptr<Font> Font::DefaultShared() {
    static bool tried = false;
    static std::shared_ptr<Font> font;
    if (!tried) {
        tried = true;
        std::shared_ptr<Font> latin = LoadDefaultPart(kDefaultLatinPath, "fonts-dejavu-core", "Latin");
        std::shared_ptr<Font> cjk = LoadDefaultPart(kDefaultPath, "fonts-droid-fallback", "Chinese");
        if (latin && cjk) latin->AddFallback(cjk);
        font = latin ? latin : cjk;
    }
    return font;
}

Font* Font::Default() {
    return DefaultShared().get();
}

// Index 0 is FreeType's missing glyph. Fallbacks are not asked; CanRender does that.
bool Font::HasCharacter(std::uint32_t cp) const {
    return FT_Get_Char_Index(_face->face, cp) != 0;
}

bool Font::CanRender(std::uint32_t cp) const {
    return FaceFor(cp) != nullptr;
}

// Searches depth first: this face, then each fallback with its own chain, in the order added. The
// recursion ends because AddFallback refuses cycles. The pointer is not owned by the caller.
Font::Face* Font::FaceFor(std::uint32_t cp) const {
    if (HasCharacter(cp)) return _face.get();
    for (const auto& f : _fallbacks)
        if (Face* face = f->FaceFor(cp)) return face;
    return nullptr;
}

void Font::AddFallback(std::shared_ptr<Font> fallback) {
    if (!fallback) return;
    // Walk the new fallback's chain: reaching this font would make look-ups go round forever.
    std::vector<const Font*> stack{fallback.get()};
    while (!stack.empty()) {
        const Font* f = stack.back();
        stack.pop_back();
        if (f == this) {
            Log::Warning("Font ", _name, ": ", fallback->name(), " falls back to it already; not added");
            return;
        }
        for (const auto& g : f->_fallbacks) stack.push_back(g.get());
    }
    _fallbacks.push_back(std::move(fallback));
    // Cached glyphs hold rectangles in the atlas, so the two must be emptied together.
    _face->glyphs.clear();  // missing boxes cached before may now have a real glyph
    _atlas.Clear();
}

FontMetrics Font::OwnMetrics(int pixelSize) const {
    _face->SetSize(ClampSize(pixelSize));
    const FT_Size_Metrics& m = _face->face->size->metrics;
    FontMetrics out;
    out.ascender = From26_6(m.ascender);
    out.descender = From26_6(m.descender);
    out.lineHeight = From26_6(m.height);
    // The descender is negative below the baseline, so subtracting it adds its depth.
    if (out.lineHeight <= 0) out.lineHeight = out.ascender - out.descender;
    return out;
}

// Takes the extremes over the whole chain so that mixed text fits one line: 13 and -4 with 15 and
// -3 give 15 and -4, and a line height of at least 19.
FontMetrics Font::GetMetrics(int pixelSize) const {
    FontMetrics out = OwnMetrics(pixelSize);
    for (const auto& f : _fallbacks) {
        const FontMetrics m = f->GetMetrics(pixelSize);
        out.ascender = std::max(out.ascender, m.ascender);
        out.descender = std::min(out.descender, m.descender);
        out.lineHeight = std::max(out.lineHeight, m.lineHeight);
    }
    out.lineHeight = std::max(out.lineHeight, out.ascender - out.descender);
    return out;
}

Glyph Font::GetGlyph(std::uint32_t cp, int pixelSize) {
    const int px = ClampSize(pixelSize);
    auto it = _face->glyphs.find(Key(cp, px));
    if (it == _face->glyphs.end()) {
        Glyph g;
        g.codepoint = cp;
        Face* face = FaceFor(cp);
        g.found = face != nullptr;
        if (!face) face = _face.get();  // its "missing" box
        face->SetSize(px);
        const FT_UInt index = FT_Get_Char_Index(face->face, cp);
        if (FT_Load_Glyph(face->face, index, FT_LOAD_RENDER) == 0) {
            // The slot belongs to the face and the next load overwrites it, so its values and
            // pixels are copied out now.
            FT_GlyphSlot slot = face->face->glyph;
            g.advance = From26_6(slot->advance.x);
            g.bearing = Vector2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
            const FT_Bitmap& bm = slot->bitmap;
            g.size = Vector2(static_cast<float>(bm.width), static_cast<float>(bm.rows));
            // A space has an advance but no bitmap, so it takes no room in the atlas.
            if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                if (!_atlas.Add(static_cast<int>(bm.width), static_cast<int>(bm.rows), bm.buffer, bm.pitch,
                                g.atlasRect)) {
                    if (!_face->warnedFull)
                        Log::Warning("Font ", _name,
                                     ": glyph atlas is full; further characters are not drawn");
                    _face->warnedFull = true;
                    // An empty size leaves nothing to draw while the advance still spaces the
                    // text. The entry is cached like any other, so the atlas is not tried again at
                    // each use.
                    g.size = Vector2();
                }
            }
        }
        it = _face->glyphs.emplace(Key(cp, px), g).first;
    }
    Glyph g = it->second;
    // Worked out at every call from the cached rectangle, so it follows the atlas as it is now,
    // not as it was when the glyph was added.
    g.uv = _atlas.ToUv(g.atlasRect);
    return g;
}

float Font::GetKerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
    // Kerning pairs exist only within one face, so a pair with a character from a fallback gets
    // none.
    if (!FT_HAS_KERNING(_face->face) || !HasCharacter(left) || !HasCharacter(right)) return 0.0f;
    _face->SetSize(ClampSize(pixelSize));
    FT_Vector k{0, 0};
    const FT_UInt a = FT_Get_Char_Index(_face->face, left);
    const FT_UInt b = FT_Get_Char_Index(_face->face, right);
    if (a == 0 || b == 0) return 0.0f;
    if (FT_Get_Kerning(_face->face, a, b, FT_KERNING_DEFAULT, &k) != 0) return 0.0f;
    return From26_6(k.x);
}

// Fills the cache ahead of drawing. True means the atlas generation changed on the way, which a
// caller can use to fetch again any uv it held.
bool Font::RequestCharacters(std::string_view utf8, int pixelSize) {
    const std::uint64_t before = _atlas.generation();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::uint32_t cp = Utf8::Next(utf8, pos);
        if (cp == '\n' || cp == '\r') continue;
        GetGlyph(cp, pixelSize);
    }
    return _atlas.generation() != before;
}

float Font::MeasureWidth(std::string_view utf8, int pixelSize) {
    float width = 0;
    std::uint32_t prev = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::uint32_t cp = Utf8::Next(utf8, pos);
        if (cp == '\n' || cp == '\r') continue;
        // prev is 0 until the first character, which has no left neighbour. Advances of 10 and 8
        // with a kerning of -1 measure 17. Line breaks are skipped, so several lines are measured
        // as one run.
        if (prev) width += GetKerning(prev, cp, pixelSize);
        width += GetGlyph(cp, pixelSize).advance;
        prev = cp;
    }
    return width;
}

}  // namespace engine
