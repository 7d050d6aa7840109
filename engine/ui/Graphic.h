#pragma once
// Base of everything a canvas draws (Image, Text): a colour, whether the pointer can hit it, and a
// tint that widgets (Button, Toggle, Slider) set for their pressed / highlighted / disabled looks
// without touching the colour the game chose. Draw adds the graphic's quads to the overlay batch.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;
class SpriteBatch;

class Graphic : public Behaviour {
public:
    Color color() const { return _color; }
    void setColor(const Color& c) { _color = c; }
    // The colour's alpha, for fades.
    float alpha() const { return _color.a; }
    void setAlpha(float a) { _color.a = a; }
    // Whether the pointer can land on it (and stop there).
    bool raycastTarget() const { return _raycastTarget; }
    void setRaycastTarget(bool on) { _raycastTarget = on; }
    // Multiplied with color when drawn; white unless a widget tints it.
    Color tint() const { return _tint; }
    void setTint(const Color& c) { _tint = c; }

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // Whether the screen point (pixels) lands on this graphic: inside its rectangle by default.
    virtual bool Raycast(const Vector2& screenPoint) const;
    // Adds the quads; groupAlpha is the product of the opacity groups above.
    virtual void Draw(SpriteBatch& batch, float groupAlpha) = 0;

protected:
    Graphic() = default;

    // Local rectangle coordinates to screen pixels: origin + x * axisX + y * axisY.
    struct ScreenFrame {
        Vector2 origin;
        Vector2 axisX{1, 0};
        Vector2 axisY{0, 1};
        Vector2 Map(float x, float y) const { return origin + axisX * x + axisY * y; }
        // No rotation or skew: local axes run along the screen's.
        bool axisAligned() const { return axisX.y == 0 && axisY.x == 0 && axisX.x > 0 && axisY.y > 0; }
    };
    ScreenFrame GetScreenFrame() const;
    Color DrawColor(float groupAlpha) const;

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    bool _raycastTarget = true;
};

}  // namespace engine
