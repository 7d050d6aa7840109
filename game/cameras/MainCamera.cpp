/*
 * Prefers the engine's main camera and searches by tag only when there is none.
 */
#include "game/cameras/MainCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace toyfront {

engine::GameObject* MainCamera::Find() {
    if (engine::Camera* cam = engine::Camera::main()) return cam->gameObject();
    return engine::GameObject::FindWithTag("MainCamera");
}

}  // namespace toyfront
