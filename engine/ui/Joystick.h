#pragma once
// An on-screen joystick: a round base with a knob. Pressing on the base moves the knob under the
// pointer and dragging keeps it there, within the base's radius; the knob's offset from the centre,
// as a fraction of the radius (each axis -1..1, the pair never longer than 1), is written into two
// virtual axes that code reads with Input::GetAxis ("Horizontal" and "Vertical" by default). On
// release, and when the joystick is hidden or disabled, the knob springs back and both axes read 0.
//
// The base is this object's rectangle and needs a graphic with raycastTarget so that the event
// system finds it; the knob is an optional child rectangle centred on the base.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Joystick final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IDragHandler {
public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    // The knob, moved with the value (may be empty).
    Ref<RectTransform> handle;
    // Deflections shorter than this (a fraction of the radius) read as 0, so a resting thumb does
    // not creep.
    float deadZone = 0.1f;

    // The current deflection, as written to the axes.
    Vector2 value() const { return _value; }
    // Whether a pointer is holding the knob.
    bool held() const { return _pointer != kNoPointer; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    // Follows the finger from the first pixel, like a slider.
    bool usesDragThreshold() const override { return false; }
    void OnDisable() override;

    // The deflection for a pointer at screen point p over a base occupying screen rectangle
    // (centre, radius in pixels): clipped to the unit circle, 0 inside the dead zone.
    static Vector2 Deflection(const Vector2& p, const Vector2& centre, float radius, float deadZone);

private:
    static constexpr int kNoPointer = -1000;
    void Follow(const Vector2& screenPoint);
    void Release();
    void Write();

    Vector2 _value;
    int _pointer = kNoPointer;
};

}  // namespace engine
