#pragma once
// One texture that holds the rasterised glyphs of a font, packed in shelves (rows). When a new
// glyph does not fit the atlas doubles (up to maxSize); glyphs already packed keep their pixel
// positions, so only their normalised UVs change. Users that cache UVs compare generation().
//
// The texture stores white with the glyph coverage in alpha, so a quad's colour tints the text.
#include <cstdint>
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int initialSize = 512, int maxSize = 4096);

    // Packs a w x h coverage bitmap (8 bits per pixel, rows top-down with the given pitch in bytes,
    // as FreeType hands them over) with a one-pixel gap around it. On success sets pixelRect (in
    // atlas pixels, origin bottom-left) and returns true; false when even the largest atlas is full.
    bool Add(int w, int h, const std::uint8_t* coverage, int pitch, Rect& pixelRect);
    // Atlas pixels to normalised UVs of the current size.
    Rect ToUv(const Rect& pixelRect) const;
    void Clear();

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    int size() const { return _size; }
    int maxSize() const { return _maxSize; }
    // Bumps whenever the atlas grows or is cleared (UVs computed before are stale).
    std::uint64_t generation() const { return _generation; }

private:
    bool Place(int w, int h, int& x, int& y);
    std::shared_ptr<Texture> _texture;
    int _size;
    int _maxSize;
    int _shelfX = 1;
    int _shelfY = 1;  // bottom of the current shelf; shelves stack upwards, so growing keeps them
    int _shelfHeight = 0;
    std::uint64_t _generation = 1;
};

}  // namespace engine
