#include "game/cameras/BattleCameraRig.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/cameras/CFreeCam.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraMove.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/TouchDragArea.h"

namespace toyfront {

CameraController* BattleCameraRig::Build(engine::GameObject* cameraObject,
                                         std::vector<MaxValue> panRectangles, const engine::Vector3& angles) {
    if (!cameraObject) {
        engine::Log::Error("BattleCameraRig: no camera object to build on");
        return nullptr;
    }
    if (auto* existing = cameraObject->GetComponent<CameraController>()) return existing;
    cameraObject->setTag("MainCamera");
    if (!cameraObject->GetComponent<engine::Camera>()) cameraObject->AddComponent<engine::Camera>();

    // The pull-in runs in Update and the orbit after every frame; the drag area writes its axes
    // in Update too, so all of them are fresh when the orbit reads them.
    cameraObject->AddComponent<TouchDragArea>();
    auto* orbit = cameraObject->AddComponent<CameraOrbit>();
    orbit->angles = angles;
    cameraObject->AddComponent<CFreeCam>();
    auto* move = cameraObject->AddComponent<CameraMove>();
    move->cameraOrbit = orbit;
    move->maxValue = std::move(panRectangles);
    auto* director = cameraObject->AddComponent<CameraController>();
    director->cameraOrbit = orbit;
    director->cameraMove = move;
    return director;
}

}  // namespace toyfront
