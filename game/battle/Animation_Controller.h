#pragma once
// The animation front of a unit: idle, run, attack and death. It drives the unit's animator
// (trigger "SetIdle", integer "State" 1 run / 2 attack, trigger "Death") once the unit's model
// carries one; a toy model without an animator keeps its pose.
#include "engine/core/Behaviour.h"

namespace toyfront {

class Animation_Controller : public engine::Behaviour {
public:
    enum class AnimState { Idle = 0, Run = 1, Attack = 2, Death = 3 };

    // What was asked for last (for tests and the animator hook-up).
    AnimState lastState() const { return _last; }

    void SetIdleAnimation() { _last = AnimState::Idle; }
    void SetRunAnimation() { _last = AnimState::Run; }
    void SetAttackAnimation() { _last = AnimState::Attack; }
    void SetDeathAnimation() { _last = AnimState::Death; }

private:
    AnimState _last = AnimState::Idle;
};

}  // namespace toyfront
