#pragma once
// The animation front of a unit: idle, run, attack and death. It drives the unit's animator
// (trigger "SetIdle", integer "State" 1 run / 2 attack, trigger "Death") once the unit's model
// carries one, and tells it of every shot (trigger "Fire": the recoil); a unit without an
// animator (a headless battle draws nothing) keeps only the last state asked for.
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace toyfront {

class Animation_Controller : public engine::Behaviour {
public:
    enum class AnimState { Idle = 0, Run = 1, Attack = 2, Death = 3 };

    engine::Animator* anim = nullptr;  // found when the component is enabled

    // What was asked for last (for tests and units without an animator).
    AnimState lastState() const { return _last; }

    void OnEnable() override;

    void SetIdleAnimation();
    void SetRunAnimation();
    void SetAttackAnimation();
    void SetDeathAnimation();
    // One shot left the muzzle (the weapon calls this).
    void SetFireAnimation();

private:
    AnimState _last = AnimState::Idle;
};

}  // namespace toyfront
