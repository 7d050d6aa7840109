/*
 * Lays out UTF-8 text as textured quads in local space and caches them until something they depend
 * on changes. Setters only mark the mesh dirty; Build does the work when the vertices or the size
 * are next asked for. Layout runs in font pixels with y up and the block's top-left at the origin,
 * and is shifted by the anchor and scaled to world units as each vertex is written.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Utf8.h"

namespace engine {

void TextMesh::OnEnable() {
    Runtime::Current().GetSystem<RenderSystem>().Add(this);
}

void TextMesh::OnDisable() {
    // Uses the lookup that may give null, so disabling does nothing when there is no render
    // system.
    if (auto* rs = Runtime::Current().FindSystem<RenderSystem>()) rs->Remove(this);
}

void TextMesh::setText(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    _dirty = true;
}

void TextMesh::setFont(std::shared_ptr<Font> font) {
    _font = std::move(font);
    _dirty = true;
}

Font* TextMesh::font() const {
    return _font ? _font.get() : Font::Default();
}

void TextMesh::setFontSize(int px) {
    // The lower bound also keeps the division by _fontSize in Build away from zero.
    _fontSize = std::clamp(px, 4, 256);
    _dirty = true;
}

Vector2 TextMesh::size() {
    Build();
    return _size;
}

const std::vector<TextMesh::Vertex>& TextMesh::Build() {
    Font* f = font();
    if (!f) {
        _vertices.clear();
        _size = Vector2();
        return _vertices;
    }
    if (!_dirty && _atlasGeneration == f->atlas().generation()) return _vertices;
    // Rasterise first: the UVs below then all belong to one atlas size.
    f->RequestCharacters(_text, _fontSize);
    // Read after the request, since rasterising new characters may itself change the atlas.
    _atlasGeneration = f->atlas().generation();
    _dirty = false;
    _vertices.clear();

    // Starts with one line, so lines.size() - 1 below cannot wrap around. Empty text yields no
    // quads but still measures one line high.
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::uint32_t cp : Utf8::Decode(_text)) {
        if (cp == '\n')
            lines.emplace_back();
        else if (cp != '\r')
            lines.back().push_back(cp);
    }
    const FontMetrics m = f->GetMetrics(_fontSize);
    const float lh = m.lineHeight * _lineSpacing;
    std::vector<float> widths;
    float blockW = 0;
    for (const auto& line : lines) {
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i) w += f->GetKerning(line[i - 1], line[i], _fontSize);
            w += f->GetGlyph(line[i], _fontSize).advance;
        }
        widths.push_back(w);
        blockW = std::max(blockW, w);
    }
    // With ascender 50, descender -14, line step 70 and two lines this is 50 + 14 + 70 = 134.
    const float blockH = m.ascender - m.descender + lh * static_cast<float>(lines.size() - 1);
    // Relies on TextAnchor's order, three columns per row: MiddleCenter is 4, so column 4 % 3 = 1
    // and row 4 / 3 = 1, which shifts by half the block left and up. Reordering the enum breaks
    // this.
    const int a = static_cast<int>(_anchor);
    const float ax = (a % 3 == 0) ? 0.0f : (a % 3 == 1 ? -blockW * 0.5f : -blockW);
    const float ay = (a / 3 == 0) ? 0.0f : (a / 3 == 1 ? blockH * 0.5f : blockH);
    const float align =
        _alignment == TextAlignment::Left ? 0.0f : (_alignment == TextAlignment::Center ? 0.5f : 1.0f);
    const float k = _characterSize / static_cast<float>(_fontSize);  // world units per pixel

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        // Aligns each line within the widest one: widths 100 and 60 centred start at 0 and 20.
        float pen = (blockW - widths[li]) * align;
        const float baseline = -m.ascender - lh * static_cast<float>(li);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i) pen += f->GetKerning(line[i - 1], line[i], _fontSize);
            const Glyph g = f->GetGlyph(line[i], _fontSize);
            // Glyphs without a picture, such as spaces, add no quad but still advance the pen.
            if (g.size.x > 0 && g.size.y > 0) {
                const float x0 = pen + g.bearing.x, x1 = x0 + g.size.x;
                const float y1 = baseline + g.bearing.y, y0 = y1 - g.size.y;
                auto P = [&](float x, float y) { return Vector3((x + ax) * k, (y + ay) * k, 0); };
                _vertices.push_back({P(x0, y0), Vector2(g.uv.xMin(), g.uv.yMin())});
                _vertices.push_back({P(x1, y0), Vector2(g.uv.xMax(), g.uv.yMin())});
                _vertices.push_back({P(x1, y1), Vector2(g.uv.xMax(), g.uv.yMax())});
                _vertices.push_back({P(x0, y1), Vector2(g.uv.xMin(), g.uv.yMax())});
            }
            pen += g.advance;
        }
    }
    _size = Vector2(blockW * k, blockH * k);
    return _vertices;
}

}  // namespace engine
