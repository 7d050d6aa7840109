#pragma once
// Every unit fires through its Weapon: it turns a turret and then a barrel towards the target
// with two tweens, shows a muzzle effect and launches a projectile from the pool on the same
// object.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/profile/BotType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace toyfront {

class Animation_Controller;
class GunWithObjectPooling;

class Weapon : public engine::Behaviour {
public:
    engine::Transform* weaponEndTransform = nullptr;  // muzzle
    GunWithObjectPooling* pool = nullptr;
    engine::Transform* turretTransform = nullptr;         // turns about the vertical axis
    engine::Transform* turrentBarrelTransform = nullptr;  // then tilts towards the target
    float rotationSpeed = 50.f;
    const engine::Template* fireEffectGO = nullptr;  // muzzle effect template
    int emitRate = 3;
    // The muzzle effect hides itself a little before the next shot.
    bool isNeedGetDelay = true;
    engine::Tween rotateTween;
    engine::Tween rotateBarrelTween;
    engine::Vector3 tempV3;
    engine::Vector3 tempV3_0;
    engine::Ref<engine::GameObject> tempExplosionGO;
    // The effect copy's particle systems, collected once; each is told to emit emitRate.
    std::vector<engine::Ref<engine::ParticleSystem>> tempExplosionParticles;
    engine::Vector3 fireEffectRotation{90.f, 0.f, 0.f};
    float angleAroundAxis = 0.f;

    void SetBulletDamage(float damage);
    void SetBulletTeamId(int teamId);
    // The firing unit's statistics id, credited with every shot and hit of the pool.
    void SetBulletShooter(int statsId);
    // Ground units reach at least 100, planes exactly 100, artillery twice their radius.
    void SetBulletRange(float range, BotType botType);
    // The turret turns over 99% of the duration, then the barrel over the last 1%.
    void RotateTurretToTarget(engine::Transform* target, float duration);
    void Fire(engine::Transform* target);

    void Awake() override;

private:
    Animation_Controller* _anim = nullptr;
};

}  // namespace toyfront
