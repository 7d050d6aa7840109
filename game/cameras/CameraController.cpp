/*
 * Directs the camera mostly by moving what the orbit rig follows: the moves tween the look
 * target's position and the orbit distance, and CameraOrbit turns both into a camera pose in its
 * LateUpdate. SetCameraTargetObject has to come before either glide, because both take the look
 * target from the pan controller, which receives it there. Tween callbacks run long after the call
 * that made them, so they hold Refs and check them again before use.
 */
#include "game/cameras/CameraController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/tween/DOTween.h"
#include "game/cameras/CameraMove.h"
#include "game/cameras/CameraOrbit.h"

namespace toyfront {

using engine::Vector3;

CameraController::CameraController() {
    BattleLinks::cameras = this;
}

// Clears the slot only while it still points here, so a controller that has since taken it over
// stays registered.
CameraController::~CameraController() {
    if (BattleLinks::cameras == this) BattleLinks::cameras = nullptr;
}

void CameraController::Awake() {
    mainCamera = GetComponent<engine::Camera>();
    BattleLinks::cameras = this;
}

void CameraController::SetCameraStartPosition(engine::Transform* t) {
    firstObsevPositionTransform = t;
    if (!t) {
        engine::Log::Warning("CameraController: no start camera placement");
        return;
    }
    transform()->SetPositionAndRotation(t->position(), t->rotation());
}

void CameraController::SetCameraTargetObject(engine::Transform* t, const Vector3& startPos) {
    CameraOrbit* orbit = cameraOrbit.get();
    CameraMove* move = cameraMove.get();
    if (!orbit || !move) {
        engine::Log::Warning("CameraController: the rig has no orbit camera or pan controller");
        return;
    }
    orbit->target = t;
    move->SetTarget(t, startPos);
    // This has to follow SetTarget, which rewrites the zoom limits of the pan controller's rig.
    // When that is this same rig, minDist is now 0 and the distance becomes 20.
    orbit->distance = orbit->minDist + 20.f;
}

void CameraController::SetCameraTargetObject_v2(engine::Transform* t, const Vector3& startPos) {
    SetCameraTargetObject(t, startPos);
    // The jump happens even if the call above returned early for want of a rig.
    if (t) t->setPosition(startPos);
}

void CameraController::MoveCameraToStartPosition(const Vector3& startPosition, bool withDelay,
                                                 bool isNeedShowChooseMenu) {
    StartCoroutine(
        MoveCamera(startPosition, withDelay ? delayBeforeStartMoveCamera : 0.f, isNeedShowChooseMenu));
}

void CameraController::TweenOrbitDistance(float endDistance, float seconds,
                                          std::function<void()> onComplete) {
    CameraOrbit* orbit = cameraOrbit.get();
    if (!orbit) return;
    engine::Ref<CameraOrbit> ref = orbit;
    // Each step reads and writes the distance through the Ref, so a rig destroyed in mid-tween is
    // skipped.
    engine::Tween t = engine::Tween::To([ref] { return ref ? ref->distance : 0.f; },
                                        [ref](float d) {
                                            if (CameraOrbit* o = ref.get()) o->distance = d;
                                        },
                                        endDistance, seconds)
                          .SetTarget(orbit);
    if (onComplete) t.OnComplete(std::move(onComplete));
}

engine::Coroutine CameraController::MoveCamera(Vector3 startPosition, float delay,
                                               bool isNeedActivateChooseMenu) {
    if (delay > 0.f) co_await engine::WaitForSeconds(delay);

    // The look target is read after the wait, so one assigned during the delay is the one that
    // glides.
    CameraMove* move = cameraMove.get();
    engine::Transform* look = move ? move->target.get() : nullptr;
    if (!look) {
        engine::Log::Warning("CameraController: the opening move has no look target");
        co_return;
    }
    const float duration = moveToStartPositionDuration;
    engine::Ref<CameraController> self = this;
    // With the default 6 seconds and a maxDist of 40, the distance runs to 40 in the first 3
    // seconds and back to 20 in the last 3, while the target glides the whole time.
    engine::DOMove(look, startPosition, duration)
        .OnStart([self, duration] {
            CameraController* me = self.get();
            CameraOrbit* orbit = me ? me->cameraOrbit.get() : nullptr;
            if (!orbit) return;
            // Pull back during the first half of the glide, close in again during the second.
            me->TweenOrbitDistance(orbit->maxDist, duration * 0.5f, [self, duration] {
                CameraController* c = self.get();
                CameraOrbit* o = c ? c->cameraOrbit.get() : nullptr;
                // Started from the first tween's completion, so the two never write the distance
                // at the same time. The limits are read afresh here.
                if (o) c->TweenOrbitDistance(o->minDist + 20.f, duration * 0.5f);
            });
        })
        .OnComplete([self, isNeedActivateChooseMenu] {
            CameraController* me = self.get();
            if (!me) return;
            // Panning is unlocked only once the glide has ended, because CameraMove::Update also
            // writes the look target's position and would compete with the tween.
            if (CameraMove* m = me->cameraMove.get()) m->isCanMove = true;
            if (isNeedActivateChooseMenu && BattleLinks::hud) BattleLinks::hud->ShowSelectSoldier();
        });
}

void CameraController::MoveCameraToFirstObsevPosition() {
    engine::Transform* start = firstObsevPositionTransform.get();
    CameraMove* move = cameraMove.get();
    engine::Transform* look = move ? move->target.get() : nullptr;
    if (!start || !look) {
        engine::Log::Warning(
            "CameraController: the observation move needs a start placement and a look target");
        return;
    }
    // With no ground in front of the start placement the look target stays where it is, rather
    // than flying to the world origin; the zoom runs all the same.
    engine::RaycastHit hit;
    const Vector3 point = engine::Physics::Raycast(start->position(), start->forward(), &hit, 1000.f)
                              ? hit.point
                              : look->position();
    // Glide and zoom both take half the opening time, 3 seconds by default, and so end together. A
    // maxDist of 40 gives a final distance of 30.
    const float half = moveToStartPositionDuration * 0.5f;
    engine::Ref<CameraController> self = this;
    engine::DOMove(look, point, half)
        .OnStart([self, half] {
            CameraController* me = self.get();
            CameraOrbit* orbit = me ? me->cameraOrbit.get() : nullptr;
            if (orbit) me->TweenOrbitDistance(orbit->maxDist - 10.f, half);
        })
        .OnComplete([] {
            if (BattleLinks::menus) BattleLinks::menus->SetActiveCameraControlJoystick(true);
        });
}

void CameraController::SetCanMove(bool isCanMove) {
    if (CameraMove* move = cameraMove.get())
        move->isCanMove = isCanMove;
    else
        engine::Log::Warning("CameraController: no pan controller to switch");
}

// The orbit rig switches to the unit at once, without a glide; only the field of view changes
// gradually. The pan controller keeps its own target.
void CameraController::FollowDecidingUnit(engine::Transform* unit, float fieldOfView, float seconds) {
    if (CameraOrbit* orbit = cameraOrbit.get()) {
        orbit->target = unit;
        // Among the wrecks the orbit point may fall inside a model; the rig stands back from it.
        orbit->keepClearOfUnits = true;
    }
    engine::Camera* cam = engine::Camera::main();
    // Without a main camera registered in the engine, the camera taken in Awake is zoomed instead.
    if (!cam) cam = mainCamera.get();
    if (!cam) return;
    engine::Tween::To([cam] { return cam->fieldOfView(); }, [cam](float f) { cam->setFieldOfView(f); },
                      fieldOfView, seconds)
        .SetTarget(cam);
}

}  // namespace toyfront
