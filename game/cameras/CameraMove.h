#pragma once
// The pan controller: slides the look target over the battlefield with the joystick axes
// "Horizontal" and "Vertical" (arrow keys and WASD on desktop), relative to the camera's yaw and
// slower as the camera closes in, inside the pan rectangle of the current location. The battle
// controller switches it with `isCanMove`; the camera director hands it the look target.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/profile/MaxValue.h"

namespace toyfront {

class CameraOrbit;

class CameraMove : public engine::Behaviour {
public:
    engine::Ref<CameraOrbit> cameraOrbit;   // its distance and maxDist scale the pan speed
    int index = 0;                          // location index of the pan rectangle in maxValue
    engine::Ref<engine::Transform> target;  // the look target being panned
    float speed = 15.f;                     // world units per second at full deflection, zoomed out
    std::vector<MaxValue> maxValue;         // pan rectangle per location index
    engine::Vector3 startPosition;          // centre of the pan rectangle
    bool flag = false;                      // not read
    int currentLocation = 0;                // location id of the current campaign battle
    int currentZone = 0;                    // not read
    float h = 0.f, v = 0.f;                 // last joystick axes, -1..1
    engine::Vector3 tempPosition;           // scratch: the clamped target position
    bool isCanMove = false;                 // panning is enabled

    // Takes t as the look target (its own and the scene's CFreeCam's), centres the rectangle on
    // startPos, picks the location index for the battle mode and writes the orbit's zoom limits.
    void SetTarget(engine::Transform* t, const engine::Vector3& startPos);

    void Update() override;

private:
    int _warnedIndex = -1;
};

}  // namespace toyfront
