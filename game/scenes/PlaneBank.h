#pragma once
// Banks a toy plane's model into its turns. The flight (Plane) snaps its heading towards the aim
// point while approaching and flies a circle with a fixed bank over the target; this component
// only rolls the drawn model ("body") about the flight direction, leaving the plane's own
// placement — and so the flight path, the weapon and the obstacle check — exactly as the flight
// set it. The roll follows the rate of turn, eased, so a plane leans into a change of course,
// rolls level on a straight leg and enters and leaves the circle without a jump.
//
// It runs after the animator has posed the model (LateUpdate) and rolls that pose; it stops once
// the plane is shot down, when the death animation owns the model.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace toyfront {

class PlaneBank : public engine::Behaviour {
public:
    float bankPerTurnRate = 1.f;    // degrees of roll per degree per second of turn
    float maxBank = 50.f;           // degrees
    float turnEaseSeconds = 0.3f;   // how quickly the measured rate of turn follows the flight
    float rollEaseSeconds = 0.25f;  // how quickly the roll follows the rate of turn

    // Roll of the whole plane as drawn, degrees about the flight direction (the flight's own bank
    // included); negative banks into a turn to the right, as the circling flight does.
    float bank() const { return _roll; }
    // The roll this component adds on top of the flight's (degrees).
    float modelRoll() const { return _modelRoll; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _body;
    float _heading = 0.f;
    float _turnRate = 0.f;
    float _roll = 0.f;
    float _modelRoll = 0.f;
    bool _started = false;
    engine::Quaternion _applied = engine::Quaternion::identity();  // the roll put on the pose last frame
    engine::Quaternion _left = engine::Quaternion::identity();     // the body's local rotation as left
};

}  // namespace toyfront
