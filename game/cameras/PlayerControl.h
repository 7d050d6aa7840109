#pragma once
// A walking character: "Horizontal"/"Vertical" move it along its own right and forward, Left
// Shift runs, and it follows the ground found 2 units ahead of it.
#include "engine/core/Behaviour.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace toyfront {

class PlayerControl : public engine::Behaviour {
public:
    float walk = 1.f;      // walking speed; replaced by speed at start
    float run = 1.5f;      // run multiplier while Left Shift is held
    float speed = 10.f;    // world units per second
    engine::Vector3 dir;   // last move direction
    engine::Vector3 dirY;  // vertical correction towards the ground (only y is written)
    engine::Vector3 rayOrigin;
    engine::Ray ray;

    void Start() override;
    void Update() override;
};

}  // namespace toyfront
