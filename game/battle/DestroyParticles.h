#pragma once
// The pooled burst of a breakable prop: each time it is shown it emits 20 particles at once and
// hides itself again after its particle system's duration, which returns it to the pool.
#include "engine/core/Behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace toyfront {

class DestroyParticles : public engine::Behaviour {
public:
    float lifeTime = 0.f;  // seconds, the particle system's duration when created
    engine::ParticleSystem* ps = nullptr;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace toyfront
