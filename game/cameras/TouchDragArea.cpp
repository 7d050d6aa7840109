#include "game/cameras/TouchDragArea.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace toyfront {

using engine::Input;
using engine::Vector2;

void TouchDragArea::Awake() {
    // The event system must have seen the frame in which a press begins to say what it hit.
    engine::EventSystem::current();
}

void TouchDragArea::Update() {
    engine::EventSystem& events = engine::EventSystem::current();
    Vector2 delta;
    const int touches = Input::touchCount();
    if (touches == 1) {
        const engine::Touch t = Input::GetTouch(0);
        if (t.phase == engine::TouchPhase::Began)
            _finger = events.IsPointerOverUI(t.fingerId) ? kNoFinger : t.fingerId;
        if (t.fingerId == _finger) delta = t.deltaPosition;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
            _finger = kNoFinger;
    } else if (touches == 0) {
        _finger = kNoFinger;
        if (Input::GetMouseButtonDown(0)) _mouseOwned = !events.IsPointerOverUI(-1);
        if (!Input::GetMouseButton(0)) _mouseOwned = false;
        if (_mouseOwned) delta = Input::mousePositionDelta();
    }
    // Real time: the camera still turns while the closing shot runs the game at half speed.
    const float dt = engine::Time::unscaledDeltaTime();
    const float scale =
        dt > 0.f && fullSpeedPixelsPerSecond > 0.f ? 1.f / (dt * fullSpeedPixelsPerSecond) : 0.f;
    Input::SetVirtualAxis(horizontalAxisName, delta.x * scale);
    Input::SetVirtualAxis(verticalAxisName, delta.y * scale);
}

void TouchDragArea::OnDisable() {
    _finger = kNoFinger;
    _mouseOwned = false;
    Input::SetVirtualAxis(horizontalAxisName, 0.f);
    Input::SetVirtualAxis(verticalAxisName, 0.f);
}

}  // namespace toyfront
