#pragma once
// An effect that goes away by itself: each time it is enabled it hides its own object (pooled
// effects that are shown again) or destroys it after `delay` seconds of game time.
#include "engine/core/Behaviour.h"

namespace toyfront {

class DestroyObject : public engine::Behaviour {
public:
    bool isNeedDeactivate = false;
    float delay = 4.f;  // seconds

    void OnEnable() override;
};

}  // namespace toyfront
