#pragma once
// A rectangle of a texture to draw in the UI, with optional 9-slice borders: the border strips keep
// their pixel size when the sprite is stretched, only the middle scales. Sprites are resources
// (Resources::Register<Sprite>("UI/Button", sprite)); SpriteFactory makes the common ones in code.
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    // rect is in texture pixels (origin bottom-left); border is (left, bottom, right, top) in
    // texture pixels, clamped so opposite borders never overlap. A null texture means Texture::white().
    Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector4& border = Vector4(0, 0, 0, 0));
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          const Vector4& border = Vector4(0, 0, 0, 0));
    // PNG file as a sprite; null (with the PNG error logged) when it cannot be read.
    static std::shared_ptr<Sprite> LoadPng(const std::string& path,
                                           const Vector4& border = Vector4(0, 0, 0, 0));

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    const Vector4& border() const { return _border; }
    bool hasBorder() const { return _border.x > 0 || _border.y > 0 || _border.z > 0 || _border.w > 0; }
    // rect in normalised UVs of the texture.
    Rect uv() const;
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector4 _border;
    std::string _name;
};

}  // namespace engine
