/*
 * Records 2D quads in drawing order, each with its corners, texture coordinates, colour, texture
 * and clip index. Rectangles, textures and sprites are all reduced to DrawQuad, the one place that
 * appends. Clipping uses two containers: a list of rectangles that grows until Clear, and a stack
 * of indices into it that tells which one applies now. Textures are held as raw pointers, so they
 * must outlive the recorded quads.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

void SpriteBatch::Clear() {
    _quads.clear();
    _clipRects.clear();
    if (!_clipStack.empty())
        Log::Warning("SpriteBatch: ", _clipStack.size(), " clip rectangle(s) never popped");
    // The stack must go too: its indices point into the rectangle list just emptied.
    _clipStack.clear();
}

void SpriteBatch::DrawRect(const Rect& r, const Color& color) {
    DrawTexture(r, nullptr, Rect(0, 0, 1, 1), color);
}

void SpriteBatch::DrawTexture(const Rect& r, const Texture* texture, const Rect& uv, const Color& color) {
    DrawQuad({Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMin()), Vector2(r.xMax(), r.yMax()),
              Vector2(r.xMin(), r.yMax())},
             {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMax(), uv.yMin()), Vector2(uv.xMax(), uv.yMax()),
              Vector2(uv.xMin(), uv.yMax())},
             texture, color);
}

void SpriteBatch::DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                           const Texture* texture, const Color& color) {
    if (color.a <= 0.0f) return;  // invisible: keeps batches short for faded-out panels
    Quad q;
    q.corners = corners;
    q.uvs = uvs;
    q.color = color;
    q.texture = texture;
    // The clip is fixed when the quad is added; later pushes and pops do not affect it.
    q.clip = _clipStack.empty() ? -1 : _clipStack.back();
    _quads.push_back(q);
}

void SpriteBatch::DrawSprite(const Sprite& sprite, const Rect& pixels, const Color& color,
                             float borderScale) {
    DrawSprite(sprite, pixels, Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), color, borderScale);
}

// Layout is worked out in the unrotated rectangle, and place() then moves each corner through the
// axes, so the slices stay joined under rotation or skew.
void SpriteBatch::DrawSprite(const Sprite& sprite, const Rect& r, const Vector2& origin, const Vector2& axisX,
                             const Vector2& axisY, const Color& color, float borderScale) {
    const Texture* tex = sprite.texture().get();
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const Rect& sr = sprite.rect();
    auto place = [&](float x, float y) { return origin + axisX * x + axisY * y; };
    if (!sprite.hasBorder()) {
        const Rect uv = sprite.uv();
        DrawQuad({place(r.xMin(), r.yMin()), place(r.xMax(), r.yMin()), place(r.xMax(), r.yMax()),
                  place(r.xMin(), r.yMax())},
                 {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMax(), uv.yMin()), Vector2(uv.xMax(), uv.yMax()),
                  Vector2(uv.xMin(), uv.yMax())},
                 tex, color);
        return;
    }
    const Vector4& b = sprite.border();
    const float s = std::max(borderScale, 0.0f);
    float l = b.x * s, bo = b.y * s, rt = b.z * s, tp = b.w * s;
    const float w = std::fabs(r.width), h = std::fabs(r.height);
    // Borders too big for the rectangle shrink together: 10 + 10 across a width of 10 gives k =
    // 0.5, so 5 and 5 with no middle column.
    if (l + rt > w && l + rt > 0) {
        const float k = w / (l + rt);
        l *= k;
        rt *= k;
    }
    if (bo + tp > h && bo + tp > 0) {
        const float k = h / (bo + tp);
        bo *= k;
        tp *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - tp, r.yMax()};
    // Uses the unscaled borders, so a shrunk border still shows its whole artwork, squeezed rather
    // than cropped. With a texture 64 wide, a sprite from 16 to 48 and borders of 8, the cuts are
    // 0.25, 0.375, 0.625 and 0.75.
    const float us[4] = {sr.xMin() / tw, (sr.xMin() + b.x) / tw, (sr.xMax() - b.z) / tw, sr.xMax() / tw};
    const float vs[4] = {sr.yMin() / th, (sr.yMin() + b.y) / th, (sr.yMax() - b.w) / th, sr.yMax() / th};
    for (int j = 0; j < 3; ++j) {
        // Drops empty rows, as the next test drops empty columns: a sprite with only left and
        // right borders yields three quads, not nine.
        if (ys[j + 1] - ys[j] <= 0.0f) continue;
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0.0f) continue;
            DrawQuad({place(xs[i], ys[j]), place(xs[i + 1], ys[j]), place(xs[i + 1], ys[j + 1]),
                      place(xs[i], ys[j + 1])},
                     {Vector2(us[i], vs[j]), Vector2(us[i + 1], vs[j]), Vector2(us[i + 1], vs[j + 1]),
                      Vector2(us[i], vs[j + 1])},
                     tex, color);
        }
    }
}

void SpriteBatch::PushClipRect(const Rect& pixels) {
    Rect r = Rect::MinMaxRect(std::min(pixels.xMin(), pixels.xMax()), std::min(pixels.yMin(), pixels.yMax()),
                              std::max(pixels.xMin(), pixels.xMax()), std::max(pixels.yMin(), pixels.yMax()));
    if (!_clipStack.empty()) {
        // The top of the stack is already cut by its own ancestors, so intersecting with it alone
        // covers the whole nesting.
        const Rect& outer = _clipRects[_clipStack.back()];
        const float x0 = std::max(r.xMin(), outer.xMin()), y0 = std::max(r.yMin(), outer.yMin());
        // Without the max, disjoint rectangles would give a negative size. An outer clip ending at
        // 100 and a new one from 150 to 200 give x0 = x1 = 150, an empty clip.
        const float x1 = std::max(x0, std::min(r.xMax(), outer.xMax()));
        const float y1 = std::max(y0, std::min(r.yMax(), outer.yMax()));
        r = Rect::MinMaxRect(x0, y0, x1, y1);
    }
    _clipRects.push_back(r);
    _clipStack.push_back(static_cast<int>(_clipRects.size()) - 1);
}

void SpriteBatch::PopClipRect() {
    if (_clipStack.empty()) {
        Log::Warning("SpriteBatch: PopClipRect without a matching PushClipRect");
        return;
    }
    // Only the index goes; the rectangle stays in _clipRects because recorded quads refer to it by
    // position.
    _clipStack.pop_back();
}

}  // namespace engine
