#pragma once
// Pulls the battle camera in front of scenery ("RaycastObjects") that comes between it and the
// look target, and gives the orbit rig its old distance back once the view is clear. It sits on
// the camera object and runs in the ordinary update, before the orbit rig places the camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace toyfront {

class CameraOrbit;

class CFreeCam : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;  // the look target; the camera director sets it
    float distanceOffset = 0.25f;           // world units the camera stops in front of the obstacle
    engine::Ref<CameraOrbit> cameraO;       // the main camera's orbit rig, taken at Start
    float value = 0.f;                      // orbit distance saved when the view became blocked
    bool isHit = false;                     // the view was blocked in the previous frame
    bool flag = false;                      // a saved distance waits to be restored

    void Start() override;
    void Update() override;

private:
    int _mask = 0;
};

}  // namespace toyfront
