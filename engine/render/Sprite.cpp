/*
 * Fits a requested rectangle and its borders to a texture and reports the result in normalised
 * coordinates. The constructor does all the fitting; LoadPng goes through Create, which ends in
 * that constructor. The rectangle and borders are not altered afterwards.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector4& border)
    : _texture(texture ? std::move(texture) : Texture::white()) {
    const float tw = static_cast<float>(_texture->width()), th = static_cast<float>(_texture->height());
    // Keep the rectangle inside the texture and the borders inside the rectangle.
    const float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
    // The lower limit is x0 (or y0), so a rectangle wholly outside the texture collapses to zero
    // size instead of turning inside out.
    const float x1 = std::clamp(rect.xMax(), x0, tw), y1 = std::clamp(rect.yMax(), y0, th);
    _rect = Rect::MinMaxRect(x0, y0, x1, y1);
    auto fit = [](float a, float b, float span, float& outA, float& outB) {
        a = std::max(a, 0.0f);
        b = std::max(b, 0.0f);
        // Both borders shrink by one factor and keep their proportion: 30 and 10 across a span of
        // 20 give s = 0.5, hence 15 and 5.
        if (a + b > span && a + b > 0) {
            const float s = span / (a + b);
            a *= s;
            b *= s;
        }
        outA = a;
        outB = b;
    };
    fit(border.x, border.z, _rect.width, _border.x, _border.z);
    fit(border.y, border.w, _rect.height, _border.y, _border.w);
    _name = _texture->name();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Vector4& border) {
    if (!texture) texture = Texture::white();
    const Rect r(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_shared<Sprite>(std::move(texture), r, border);
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path, const Vector4& border) {
    auto tex = Texture::LoadPng(path);
    if (!tex) return nullptr;
    auto s = Create(std::move(tex), border);
    // Replaces the texture's name, which the constructor had taken over.
    s->setName(path);
    return s;
}

Rect Sprite::uv() const {
    const float tw = static_cast<float>(_texture->width()), th = static_cast<float>(_texture->height());
    return Rect(_rect.x / tw, _rect.y / th, _rect.width / tw, _rect.height / th);
}

}  // namespace engine
