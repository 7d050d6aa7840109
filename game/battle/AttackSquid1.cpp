/*
 * Follows the animator's state exits while enabled and answers the end of stateName with a
 * trigger, unless the animator is in Death; OnDisable drops the subscription, whose callback holds
 * this.
 */
#include "game/battle/AttackSquid1.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

namespace toyfront {

void AttackSquid1::OnEnable() {
    _anim = GetComponent<engine::Animator>();
    if (_anim) _handle = _anim->OnStateExit += [this](const std::string& state) { Left(state); };
}

void AttackSquid1::OnDisable() {
    if (_anim && _handle) _anim->OnStateExit -= _handle;
    _handle = {};
    _anim = nullptr;
}

void AttackSquid1::Left(const std::string& state) {
    if (state != stateName || !_anim || _anim->currentStateName() == "Death") return;
    _anim->SetTrigger("SetIdle");
}

}  // namespace toyfront
