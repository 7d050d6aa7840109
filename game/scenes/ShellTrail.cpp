/*
 * Empties every particle system under the object and plays it afresh each time it is enabled.
 */
#include "game/scenes/ShellTrail.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace toyfront {

void ShellTrail::OnEnable() {
    for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->Clear();
        ps->Play();
    }
}

}  // namespace toyfront
