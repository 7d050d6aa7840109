#pragma once
// Assembles the battle camera on the main camera object: the camera, the orbit rig, the obstacle
// pull-in, the pan controller, the camera director and the touch-drag area, wired together.
// Call it while the scene is being built, so that the values set here are in place when the
// components wake.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/profile/MaxValue.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class CameraController;

class BattleCameraRig {
public:
    // panRectangles: one pan rectangle per location index. angles: the orbit's initial view
    // (angles.y yaw; angles.x is added to the orbit's base pitch of 40 degrees).
    static CameraController* Build(engine::GameObject* cameraObject, std::vector<MaxValue> panRectangles,
                                   const engine::Vector3& angles = engine::Vector3());
};

}  // namespace toyfront
