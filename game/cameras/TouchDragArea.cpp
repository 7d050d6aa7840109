#include "game/cameras/TouchDragArea.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace toyfront {

using engine::Input;
using engine::Vector2;

void TouchDragArea::Update() {
    Vector2 delta;
    const int touches = Input::touchCount();
    if (touches == 1)
        delta = Input::GetTouch(0).deltaPosition;
    else if (touches == 0 && Input::GetMouseButton(0))
        delta = Input::mousePositionDelta();
    // Real time: the camera still turns while the closing shot runs the game at half speed.
    const float dt = engine::Time::unscaledDeltaTime();
    const float scale =
        dt > 0.f && fullSpeedPixelsPerSecond > 0.f ? 1.f / (dt * fullSpeedPixelsPerSecond) : 0.f;
    Input::SetVirtualAxis(horizontalAxisName, delta.x * scale);
    Input::SetVirtualAxis(verticalAxisName, delta.y * scale);
}

void TouchDragArea::OnDisable() {
    Input::SetVirtualAxis(horizontalAxisName, 0.f);
    Input::SetVirtualAxis(verticalAxisName, 0.f);
}

}  // namespace toyfront
