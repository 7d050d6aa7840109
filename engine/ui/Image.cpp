/*
 * Turns an image's settings into quads for the sprite batch. Draw works out the colour, the screen
 * frame and the drawn area once, then takes one of three paths: a partial fill, a nine-slice
 * sprite or one plain quad. A Filled image at full amount takes the plain path. Without a sprite
 * the quads carry a null texture and the full 0..1 UV range.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::setFillAmount(float amount) {
    // NaN compares false with everything, so clamping could let it through; it becomes an empty
    // fill instead.
    _fillAmount = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    RectTransform* rt = rectTransform();
    // With both anchors equal the parent adds nothing to the size, so the size delta set next is
    // the whole size.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(_sprite->rect().size());
}

Rect Image::DrawnRect() const {
    Rect r = rectTransform()->rect();
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    const Rect sr = _sprite->rect();
    if (sr.width <= 0 || sr.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = sr.width / sr.height;
    const Vector2 pivot = rectTransform()->pivot();
    // A 200 x 100 rectangle with a square sprite is too wide: the width becomes 100 and the pivot
    // shares out the spare 100, so a pivot x of 0.5 leaves 50 on each side.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::Draw(SpriteBatch& batch, float groupAlpha) {
    const Color color = DrawColor(groupAlpha);
    if (color.a <= 0) return;
    const ScreenFrame frame = GetScreenFrame();
    const Rect r = DrawnRect();
    if (_type == Type::Filled && _fillAmount < 1.f) {
        DrawFilled(batch, frame, r, color);
        return;
    }
    if (_sprite && _type == Type::Sliced) {
        batch.DrawSprite(*_sprite, r, frame.origin, frame.axisX, frame.axisY, color, _borderScale);
        return;
    }
    const Rect uv = _sprite ? _sprite->uv() : Rect(0, 0, 1, 1);
    const Texture* tex = _sprite ? _sprite->texture().get() : nullptr;
    batch.DrawQuad({frame.Map(r.xMin(), r.yMin()), frame.Map(r.xMax(), r.yMin()),
                    frame.Map(r.xMax(), r.yMax()), frame.Map(r.xMin(), r.yMax())},
                   {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMax(), uv.yMin()),
                    Vector2(uv.xMax(), uv.yMax()), Vector2(uv.xMin(), uv.yMax())},
                   tex, color);
}

void Image::DrawFilled(SpriteBatch& batch, const ScreenFrame& frame, const Rect& r, const Color& color) {
    // Besides having nothing to show, a zero width or height would make uvAt divide by zero.
    if (_fillAmount <= 0.f || r.width == 0 || r.height == 0) return;
    const Rect uvr = _sprite ? _sprite->uv() : Rect(0, 0, 1, 1);
    const Texture* tex = _sprite ? _sprite->texture().get() : nullptr;
    // Positions and UVs map linearly, so a partial sprite shows the matching part of the picture.
    auto uvAt = [&](float x, float y) {
        return Vector2(uvr.x + (x - r.x) / r.width * uvr.width, uvr.y + (y - r.y) / r.height * uvr.height);
    };
    auto quad = [&](const Rect& q) {
        batch.DrawQuad({frame.Map(q.xMin(), q.yMin()), frame.Map(q.xMax(), q.yMin()),
                        frame.Map(q.xMax(), q.yMax()), frame.Map(q.xMin(), q.yMax())},
                       {uvAt(q.xMin(), q.yMin()), uvAt(q.xMax(), q.yMin()), uvAt(q.xMax(), q.yMax()),
                        uvAt(q.xMin(), q.yMax())},
                       tex, color);
    };
    const float f = _fillAmount;
    switch (_fillMethod) {
        case FillMethod::Horizontal: {
            const float w = r.width * f;
            quad(_fillOrigin == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height));
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * f;
            quad(_fillOrigin == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h));
            return;
        }
        case FillMethod::Radial360:
            break;
    }
    // A fan from the centre to the rectangle's edge, swept in the unit square's angle so the
    // sweep looks even on non-square rectangles too.
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    // An origin outside 0..3 would index past the table, so it is clamped to the nearer end.
    const float start = kStart[std::clamp(_fillOrigin, 0, 3)];
    const float dir = _fillClockwise ? -1.f : 1.f;
    // Sweeps are fractions of a full turn from the start angle. Corners strictly inside the swept
    // part become extra points, because a straight edge between points on either side of a corner
    // would cut it off.
    std::vector<float> sweeps{0.f, f};
    for (float corner : {45.f, 135.f, 225.f, 315.f}) {
        // Clockwise from the bottom, the 225 degree corner gives (225 + 90) * -1 = -315, which
        // wraps to 45, so s = 0.125 and a fill of 0.25 includes it.
        const float s = Mathf::Repeat((corner - start) * dir, 360.f) / 360.f;
        if (s > 0.f && s < f) sweeps.push_back(s);
    }
    std::sort(sweeps.begin(), sweeps.end());
    const Vector2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto edgePoint = [&](float s) {
        const float a = (start + dir * s * 360.f) * Mathf::Deg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        // Dividing by the larger component pushes the direction out to the edge of the unit
        // square: at 45 degrees both 0.707 components become 1, which is the corner.
        const float t = 1.f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2(c.x + dx * t * hw, c.y + dy * t * hh);
    };
    for (std::size_t i = 0; i + 1 < sweeps.size(); ++i) {
        Vector2 a = edgePoint(sweeps[i]), b = edgePoint(sweeps[i + 1]);
        if ((a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x) < 0) std::swap(a, b);  // counter-clockwise
        // A triangle as a quad whose last two corners coincide.
        batch.DrawQuad({frame.Map(c.x, c.y), frame.Map(a.x, a.y), frame.Map(b.x, b.y), frame.Map(b.x, b.y)},
                       {uvAt(c.x, c.y), uvAt(a.x, a.y), uvAt(b.x, b.y), uvAt(b.x, b.y)}, tex, color);
    }
}

}  // namespace engine
