/*
 * Follows one pointer at a time and publishes its offset from the base's centre. A press claims
 * the pointer id, and drags or releases with another id are ignored. Follow and Release set the
 * value and hand it to Write, which keeps the axes and the knob in step.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Rect.h"

namespace engine {

Vector2 Joystick::Deflection(const Vector2& p, const Vector2& centre, float radius, float deadZone) {
    if (radius <= 0.f) return Vector2(0, 0);
    Vector2 v = (p - centre) / radius;
    const float length = v.magnitude();
    if (length > 1.f) v = v / length;
    // The length is in fractions of the radius: with radius 50 and dead zone 0.1, an offset of 4
    // pixels is 0.08 and reads as 0, while 100 pixels was cut to 1 above.
    if (length < deadZone) return Vector2(0, 0);
    return v;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    // A second finger on the base does not take over from the first.
    if (held()) return;
    _pointer = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == _pointer) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == _pointer) Release();
}

// A pointer id kept while disabled could make OnPointerDown turn away the next press.
void Joystick::OnDisable() {
    Release();
}

void Joystick::Follow(const Vector2& screenPoint) {
    RectTransform* base = RectTransform::Of(this);
    if (!base) return;
    const Rect r = base->worldRect();
    const Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const float radius = std::min(r.width, r.height) / 2;
    _value = Deflection(screenPoint, centre, radius, deadZone);
    Write();
}

void Joystick::Release() {
    _pointer = kNoPointer;
    _value = Vector2(0, 0);
    Write();
}

void Joystick::Write() {
    Input::SetVirtualAxis(horizontalAxisName, _value.x);
    Input::SetVirtualAxis(verticalAxisName, _value.y);
    if (RectTransform* knob = handle.get()) {
        // The knob travels in the base's own (canvas) units, so the canvas scale does not matter.
        RectTransform* base = RectTransform::Of(this);
        const Vector2 size = base ? base->rect().size() : Vector2(0, 0);
        knob->setAnchoredPosition(Vector2(_value.x * size.x / 2, _value.y * size.y / 2));
    }
}

}  // namespace engine
