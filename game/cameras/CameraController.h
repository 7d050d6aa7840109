#pragma once
// The camera director of a battle: puts the camera rig at the battlefield's start placement,
// hands the look target to the orbit rig and the pan controller, and plays the opening move —
// the look target glides to the player's spawn point while the camera pulls back and closes in
// again — after which panning is unlocked and the unit list is shown.
//
// The battle controller reaches it through BattleLinks::cameras. It takes that slot as soon as it
// is constructed, because the battle controller calls it from its own Awake, which may run before
// this component's Awake in the same scene build.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/battle/BattleLinks.h"

namespace toyfront {

class CameraMove;
class CameraOrbit;

class CameraController : public engine::Behaviour, public BattleLinks::Cameras {
public:
    engine::Ref<engine::Transform> target;   // configuration slot; not read
    engine::Ref<CameraOrbit> cameraOrbit;    // the orbit rig the moves zoom
    engine::Ref<CameraMove> cameraMove;      // the pan controller; its target is the look target
    float moveSpeed = 10.f;                  // configuration slot; not read
    float distance = 10.f;                   // configuration slot; not read
    float minDist = 10.f;                    // configuration slot; not read
    float maxDist = 60.f;                    // configuration slot; not read
    engine::Ref<engine::Camera> mainCamera;  // own camera, taken in Awake
    engine::Ref<engine::Transform> firstObsevPositionTransform;  // the start placement
    float moveToStartPositionDuration = 6.f;                     // seconds of the opening glide
    float delayBeforeStartMoveCamera = 2.f;                      // seconds before the glide when asked for

    CameraController();
    ~CameraController() override;

    void Awake() override;

    // Remembers t and puts the rig at t's world position and rotation at once.
    void SetCameraStartPosition(engine::Transform* t) override;
    // t becomes the look target of the orbit rig and the pan controller (rectangle centred on
    // startPos); the orbit distance is reset to minDist + 20.
    void SetCameraTargetObject(engine::Transform* t, const engine::Vector3& startPos) override;
    // The same, then t jumps to startPos.
    void SetCameraTargetObject_v2(engine::Transform* t, const engine::Vector3& startPos) override;
    // Starts the opening move towards startPosition, after delayBeforeStartMoveCamera seconds when
    // withDelay is set. Returns at once.
    void MoveCameraToStartPosition(const engine::Vector3& startPosition, bool withDelay,
                                   bool isNeedShowChooseMenu) override;
    // The opening move as a timed sequence (game time).
    engine::Coroutine MoveCamera(engine::Vector3 startPosition, float delaySeconds,
                                 bool isNeedActivateChooseMenu);
    // Glides the look target to the ground seen from the start placement and zooms out to
    // maxDist - 10, then shows the battle menus' camera joystick (offered for a scene control;
    // nothing in the battle calls it).
    void MoveCameraToFirstObsevPosition();

    // The pan switch the battle controller flips (cameraMove.isCanMove).
    void SetCanMove(bool isCanMove) override;
    // The closing shot: the orbit rig follows the unit, standing back from any toy its orbit
    // point would fall into, and the main camera's field of view goes to fieldOfView (degrees)
    // over seconds of game time.
    void FollowDecidingUnit(engine::Transform* unit, float fieldOfView, float seconds) override;

private:
    // Tweens the orbit distance to endDistance over seconds of game time.
    void TweenOrbitDistance(float endDistance, float seconds, std::function<void()> onComplete = {});
};

}  // namespace toyfront
