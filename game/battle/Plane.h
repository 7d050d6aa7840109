#pragma once
// Flies an aircraft unit. Planes do not use the navigation mesh: they fly level at the height
// they were created at, straight to a point above their combat unit's target, and from there fly
// a banked circle through that point while the weapon keeps firing. Every frame the plane also
// spins its propellers and looks a few units ahead: flying into anything destroys it.
//
// The circle turns `speed` degrees per second at `speed` world units per second, so its radius is
// 180 / pi (about 57.3) world units whatever the speed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "game/battle/BattleLinks.h"

namespace engine {
class Transform;
}

namespace toyfront {

class Bot;

class Plane : public engine::Behaviour, public BattleLinks::Flight {
public:
    // Distance to the aim point (world units) below which the approach ends and the circle begins.
    static constexpr float kTargetZone = 5.f;
    // The obstacle ray starts this far ahead of the plane and reaches kObstacleRayLength further.
    static constexpr float kObstacleRayStart = 3.f;
    static constexpr float kObstacleRayLength = 1.f;

    Bot* bot = nullptr;
    // World units per second; also the turn rate in degrees per second while circling and the
    // propeller spin factor.
    float speed = 20.f;
    // +1 or -1, drawn with equal chance when the plane is created: the way it circles.
    int rotateModif = 1;
    std::vector<engine::Transform*> propellerTransforms;
    // Current local Euler angles of each propeller (degrees), taken from the propellers at creation.
    std::vector<engine::Vector3> propellerRotations;
    // Euler-angle step of the propellers per frame and per unit of speed (degrees).
    engine::Vector3 propellerRotationVector{0.f, 0.f, 1.f};
    // Current aim point.
    engine::Vector3 tempV3;
    // false: flying to the target; true: circling over it.
    bool isGetTarget = false;
    // The bank while circling: z is the roll in degrees, times rotateModif.
    engine::Vector3 getedTargetRotation{0.f, 0.f, -20.f};
    engine::Vector3 rotationE;
    float checkDelay = 1.f;  // seconds; the flight does not read it

    // a - 360 above 360, a + 360 below -360, else a (degrees).
    static float ClampAngle(float a);

    void setIsGetTarget(bool value) override { isGetTarget = value; }

    void Awake() override;
    void Update() override;

private:
    void SpinPropellers();
    void Fly(const engine::Vector3& targetPosition, float deltaSeconds);
    void CheckObstacle();
};

}  // namespace toyfront
