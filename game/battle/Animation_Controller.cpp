/*
 * Turns requests for an animation into animator parameters; the state setters write _last before
 * the null check, so lastState is right even without an animator.
 */
#include "game/battle/Animation_Controller.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

namespace toyfront {

void Animation_Controller::OnEnable() {
    anim = GetComponent<engine::Animator>();
}

void Animation_Controller::SetIdleAnimation() {
    _last = AnimState::Idle;
    if (anim) anim->SetTrigger("SetIdle");
}

void Animation_Controller::SetRunAnimation() {
    _last = AnimState::Run;
    if (anim) anim->SetInteger("State", static_cast<int>(AnimState::Run));
}

void Animation_Controller::SetAttackAnimation() {
    _last = AnimState::Attack;
    if (anim) anim->SetInteger("State", static_cast<int>(AnimState::Attack));
}

void Animation_Controller::SetDeathAnimation() {
    _last = AnimState::Death;
    if (anim) anim->SetTrigger("Death");
}

// Leaves _last alone: a shot plays within the current state, so lastState still reports Attack
// after firing.
void Animation_Controller::SetFireAnimation() {
    if (anim) anim->SetTrigger("Fire");
}

}  // namespace toyfront
