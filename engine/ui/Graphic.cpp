/*
 * Gives drawable elements their rectangle, their hit test and the two inputs of drawing: a frame
 * that maps local rectangle coordinates to the screen, and the final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Require(gameObject());
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    return rectTransform()->ContainsScreenPoint(screenPoint);
}

Graphic::ScreenFrame Graphic::GetScreenFrame() const {
    // A resized parent moves its anchored children only on a sync, so the chain is brought up to
    // date before the matrix is read.
    rectTransform()->SyncChain();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector3 o = m.GetPosition();
    const Vector3 ax = m.MultiplyVector(Vector3(1, 0, 0));
    const Vector3 ay = m.MultiplyVector(Vector3(0, 1, 0));
    ScreenFrame f;
    f.origin = Vector2(o.x, o.y);
    f.axisX = Vector2(ax.x, ax.y);
    f.axisY = Vector2(ay.x, ay.y);
    return f;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = _color * _tint;
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine
