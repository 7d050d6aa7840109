/*
 * Copies the normal placement's position and forward direction onto the camera, once in Start and
 * again in each physics step. NormalView also publishes the placement and its height through
 * static members, so with several cameras the last one to step decides the shared values. The
 * constructor and destructor count live instances to know when those values must be cleared.
 */
#include "game/cameras/ThirdPersonCamera.h"

#include "engine/core/Time.h"

namespace toyfront {

using engine::Vector3;

engine::Ref<engine::Transform> ThirdPersonCamera::positionCorrection;
float ThirdPersonCamera::targetHeight = 0.f;
int ThirdPersonCamera::_liveCount = 0;
bool ThirdPersonCamera::_hasTargetHeight = false;

bool ThirdPersonCamera::hasTargetHeight() {
    return _hasTargetHeight;
}

ThirdPersonCamera::ThirdPersonCamera() {
    ++_liveCount;
}

ThirdPersonCamera::~ThirdPersonCamera() {
    // The shared values describe live cameras only: with the last one gone (a scene change, the
    // end of a runtime) they must not leak into the next scene.
    if (--_liveCount == 0) {
        positionCorrection.reset();
        targetHeight = 0.f;
        _hasTargetHeight = false;
    }
}

void ThirdPersonCamera::Start() {
    engine::Transform* normal = normalPosition.get();
    // Assigned before the null check, so a camera without a normal placement clears the shared
    // reference.
    positionCorrection = normal;
    if (!normal) return;
    transform()->setPosition(normal->position());
    transform()->setForward(normal->forward());
}

void ThirdPersonCamera::FixedUpdate() {
    NormalView();
}

void ThirdPersonCamera::NormalView() {
    engine::Transform* normal = normalPosition.get();
    positionCorrection = normal;
    if (!normal) return;
    targetHeight = normal->position().y;
    _hasTargetHeight = true;
    transform()->setPosition(normal->position());
    transform()->setForward(normal->forward());
}

void ThirdPersonCamera::Result() {
    engine::Transform* correction = cameraCorrection.get();
    if (!correction) return;
    // With smooth at 3 and a 0.02 s step, t is 0.06: each call covers 6 percent of the remaining
    // way.
    const float t = engine::Time::fixedDeltaTime() * smooth;
    transform()->setPosition(Vector3::Lerp(transform()->position(), correction->position(), t));
    transform()->setForward(Vector3::Lerp(transform()->forward(), correction->forward(), t));
}

}  // namespace toyfront
