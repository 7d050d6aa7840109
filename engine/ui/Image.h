#pragma once
// A picture: a sprite (PNG or drawn in code by SpriteFactory) tinted by the colour, or a flat
// colour without one. Sliced draws a 9-slice sprite with its borders kept at their pixel size;
// Filled shows only fillAmount of it, cut horizontally, vertically or radially (a clock sweep),
// for progress bars and cool-down rings.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
    // Radial360 0 = bottom, 1 = right, 2 = top, 3 = left (where the sweep starts).

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void setSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    // A sprite the image does not own, such as one from Resources::Load<Sprite>(path): it must
    // stay registered while the image shows it.
    void setSprite(Sprite* sprite) { _sprite = std::shared_ptr<Sprite>(std::shared_ptr<Sprite>(), sprite); }
    Type type() const { return _type; }
    void setType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void setFillMethod(FillMethod m) { _fillMethod = m; }
    // Clamped to [0, 1].
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float amount);
    int fillOrigin() const { return _fillOrigin; }
    void setFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void setFillClockwise(bool cw) { _fillClockwise = cw; }
    // Simple and Filled: shrink the drawn area to the sprite's aspect ratio, placed by the pivot.
    bool preserveAspect() const { return _preserveAspect; }
    void setPreserveAspect(bool on) { _preserveAspect = on; }
    // Sliced: border pixels per canvas unit.
    float borderScale() const { return _borderScale; }
    void setBorderScale(float s) { _borderScale = s; }

    // Size the rectangle to the sprite's pixel size.
    void SetNativeSize();

    // The area actually drawn, local units (the rectangle, or less with preserveAspect).
    Rect DrawnRect() const;

    void Draw(SpriteBatch& batch, float groupAlpha) override;

private:
    void DrawFilled(SpriteBatch& batch, const ScreenFrame& frame, const Rect& r, const Color& color);

    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _borderScale = 1;
};

}  // namespace engine
