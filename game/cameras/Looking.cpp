/*
 * Turns its object towards the main camera, looked up afresh each Update; without one, the
 * rotation stays.
 */
#include "game/cameras/Looking.h"

#include "engine/core/GameObject.h"
#include "game/cameras/MainCamera.h"

namespace toyfront {

void Looking::Update() {
    if (engine::GameObject* cam = MainCamera::Find()) transform()->LookAt(cam->transform()->position());
}

}  // namespace toyfront
