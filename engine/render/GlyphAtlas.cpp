/*
 * Packs glyph bitmaps into one square texture, left to right on a shelf and then on a new shelf
 * above. Add checks the size, lets Place find a spot (growing the texture if needed), then copies
 * the bitmap in. The shelf cursor, the size and the generation count belong together: whatever
 * makes old UVs wrong must also bump the generation.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Starts at 64, so smaller requests give 64; 100 gives 128, and an exact power such as 512 stays
// as it is.
int PowerOfTwoAtLeast(int v) {
    int p = 64;
    while (p < v) p *= 2;
    return p;
}
// Empty texels are white with zero alpha, not black: bilinear filtering at glyph edges then only
// fades alpha instead of darkening the text's colour.
void WhitenClearPixels(Texture& tex) {
    std::vector<std::uint8_t> px = tex.pixels();
    for (std::size_t i = 0; i < px.size(); i += 4)
        if (px[i + 3] == 0) px[i] = px[i + 1] = px[i + 2] = 255;
    tex.SetPixels(0, 0, tex.width(), tex.height(), px.data());
}
}  // namespace

// _maxSize reads _size, which works because _size is declared first in the class. A maximum below
// the initial size is raised to it.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : _size(PowerOfTwoAtLeast(std::clamp(initialSize, 64, Texture::kMaxSize))),
      _maxSize(std::max(_size, PowerOfTwoAtLeast(std::clamp(maxSize, 64, Texture::kMaxSize)))) {
    _texture = std::make_shared<Texture>(_size, _size);
    _texture->setName("glyph atlas");
    WhitenClearPixels(*_texture);
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    for (;;) {
        // With a size of 64 and the cursor at 41, a glyph 30 wide needs 41 + 30 + 1 = 72, so it
        // moves to the next shelf. Earlier shelves are not revisited.
        if (_shelfX + w + 1 > _size) {  // next shelf
            _shelfY += _shelfHeight + 1;
            _shelfX = 1;
            _shelfHeight = 0;
        }
        if (_shelfX + w + 1 <= _size && _shelfY + h + 1 <= _size) {
            x = _shelfX;
            y = _shelfY;
            _shelfX += w + 1;
            _shelfHeight = std::max(_shelfHeight, h);
            return true;
        }
        if (_size >= _maxSize) return false;
        _size *= 2;
        _texture->Resize(_size, _size);
        WhitenClearPixels(*_texture);
        // ToUv divides by the size, so x = 128 moves from 0.25 at 512 to 0.125 at 1024.
        ++_generation;
    }
}

bool GlyphAtlas::Add(int w, int h, const std::uint8_t* coverage, int pitch, Rect& pixelRect) {
    if (w <= 0 || h <= 0) {  // spaces: nothing to pack
        pixelRect = Rect(0, 0, 0, 0);
        return true;
    }
    // The 2 is the one-pixel gap on both sides; a larger glyph would not fit even an empty atlas
    // of the maximum size.
    if (w + 2 > _maxSize || h + 2 > _maxSize || !coverage) return false;
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) return false;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        // FreeType rows run top-down; the texture's run bottom-up.
        const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(row) * pitch;
        std::uint8_t* dst = &rgba[static_cast<std::size_t>(h - 1 - row) * w * 4];
        for (int col = 0; col < w; ++col) {
            dst[col * 4 + 0] = 255;
            dst[col * 4 + 1] = 255;
            dst[col * 4 + 2] = 255;
            dst[col * 4 + 3] = src[col];
        }
    }
    _texture->SetPixels(x, y, w, h, rgba.data());
    pixelRect =
        Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    return true;
}

Rect GlyphAtlas::ToUv(const Rect& r) const {
    const float s = static_cast<float>(_size);
    return Rect(r.x / s, r.y / s, r.width / s, r.height / s);
}

void GlyphAtlas::Clear() {
    _texture->Fill(Color32(255, 255, 255, 0));
    // The size is kept, but rects handed out earlier now point at space that will be reused.
    _shelfX = 1;
    _shelfY = 1;
    _shelfHeight = 0;
    ++_generation;
}

}  // namespace engine
