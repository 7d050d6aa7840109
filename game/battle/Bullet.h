#pragma once
// A projectile decides what it hits the moment it is launched, by ray or sphere casts from the
// muzzle, and then only flies for show: its damage reaches each enemy hit after the time it
// needs to cover the distance at its speed, and it returns to its pool at that moment with an
// impact effect. It ignores its own team and finds only colliders on the layer "Bot".
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "game/profile/AttackType.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class Bot;

class Bullet : public engine::Behaviour {
public:
    static constexpr int kConeRays = 11;

    int teamId = 0;
    // The statistics id of the unit that fires this copy (-1 for none).
    int shooterStatsId = -1;
    // Impact effect templates; each copy picks one at random once.
    std::vector<const engine::Template*> explosions;
    float damage = 0.f;
    AttackType attackType = AttackType::Straight;
    float speed = 50.f;      // world units per second
    float range = 100.f;     // world units
    bool isBomb = false;     // every enemy found is damaged, not just the first
    float bombRadius = 5.f;  // world units
    int emitRate = 3;
    engine::RaycastHit hit;  // the last single ray of this copy; kept from shot to shot
    std::vector<engine::RaycastHit> hits;
    Bot* hitedBot = nullptr;
    float f = 0.f;
    engine::Vector3 forwardDirection;
    engine::Ref<engine::GameObject> tempExplosionGO;
    // The effect copy's particle systems, collected once; each is told to emit emitRate.
    std::vector<engine::Ref<engine::ParticleSystem>> tempExplosionParticles;

    // Schedules the projectile's return and the enemy's damage for the same moment.
    void DamagetTarget(Bot* enemyBot, float destroyTime);
    void Deactivate();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Launch();
    void ScheduleDeactivate(float seconds);
    // Distance from the muzzle at which a bomb bursts: the point its ray met for the area shape,
    // the farthest unit met for the ray shapes, the end of its range when nothing was met.
    float BurstDistance(const engine::Vector3& origin) const;

    // Counts launches, so that a return scheduled for an earlier flight cannot cut a later one
    // short.
    std::uint32_t _flight = 0;
    engine::Vector3 _burstPoint;
    std::vector<engine::RaycastHit> _cone;
};

}  // namespace toyfront
