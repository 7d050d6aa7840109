#include "game/battle/WorldTouchInput.h"

#include "engine/input/Input.h"
#include "engine/physics/PointerRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace toyfront {

void WorldTouchInput::Awake() {
    // The event system must see every frame's pointers before a press comes that it is asked about.
    engine::EventSystem::current();
}

void WorldTouchInput::Update() {
    if (engine::Input::GetMouseButtonDown(0) && !_pressed &&
        !engine::EventSystem::current().IsPointerOverUI()) {
        if (engine::Camera* cam = engine::Camera::main()) {
            engine::PointerRaycaster::PointerDown(cam->ScreenPointToRay(engine::Input::mousePosition()));
            _pressed = true;
        }
    }
    if (_pressed && !engine::Input::GetMouseButton(0)) {
        _pressed = false;
        engine::PointerRaycaster::PointerUp();
    }
}

void WorldTouchInput::OnDisable() {
    // A press cut off by the scene going away ends without a release on its object.
    _pressed = false;
}

}  // namespace toyfront
