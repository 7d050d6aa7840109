/*
 * Reads the duration once in Awake and reuses it on each enable; without a particle system,
 * lifeTime keeps its preset value, 0 by default.
 */
#include "game/battle/DestroyParticles.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace toyfront {

void DestroyParticles::Awake() {
    ps = GetComponent<engine::ParticleSystem>();
    if (ps) lifeTime = ps->duration();
}

void DestroyParticles::OnEnable() {
    if (ps) ps->Emit(20);
    Invoke([this] { gameObject()->SetActive(false); }, lifeTime);
}

}  // namespace toyfront
