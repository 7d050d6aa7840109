/*
 * Prepares a unit's weapon once, then aims and fires it on request. Awake finds the pool and
 * builds a single hidden copy of the muzzle effect, which Fire shows again for each shot. The
 * SetBullet methods write straight into the pool's existing bullets, so they have no effect while
 * pool is null. Aiming is a chain of two tweens in which the end of the turret's turn starts the
 * barrel's.
 */
#include "game/battle/Weapon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/battle/Animation_Controller.h"
#include "game/battle/Bot.h"
#include "game/battle/Bullet.h"
#include "game/battle/DestroyObject.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/ProjectileWithObjectPooling.h"

namespace toyfront {

using engine::Quaternion;
using engine::Vector3;

namespace {
template <class Fn>
void ForEachBullet(GunWithObjectPooling* pool, Fn fn) {
    if (!pool) return;
    for (auto& ref : pool->instances)
        if (ProjectileWithObjectPooling* p = ref.get())
            if (Bullet* b = p->GetComponent<Bullet>()) fn(*b);
}
}  // namespace

void Weapon::Awake() {
    pool = GetComponent<GunWithObjectPooling>();
    _anim = GetComponent<Animation_Controller>();
    // Without a template or muzzle the weapon still fires, only with no effect, since the pool is
    // already found.
    if (!fireEffectGO || !weaponEndTransform) return;
    engine::GameObject* effect = engine::Object::Instantiate(*fireEffectGO, weaponEndTransform);
    effect->transform()->setLocalPosition(Vector3::zero());
    if (!isNeedGetDelay) effect->transform()->setLocalRotation(Quaternion::identity());
    // A reload of 2 gives a delay of 1.95, so the effect is gone just before the next shot shows
    // it again.
    if (isNeedGetDelay)
        if (auto* hide = effect->GetComponent<DestroyObject>())
            if (Bot* bot = GetComponent<Bot>()) hide->delay = bot->reload - 0.05f;
    tempExplosionParticles.clear();
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
        tempExplosionParticles.emplace_back(ps);
    effect->SetActive(false);
    tempExplosionGO = effect;
}

void Weapon::SetBulletDamage(float damage) {
    ForEachBullet(pool, [damage](Bullet& b) { b.damage = damage; });
}

void Weapon::SetBulletTeamId(int teamId) {
    ForEachBullet(pool, [teamId](Bullet& b) { b.teamId = teamId; });
}

void Weapon::SetBulletShooter(int statsId) {
    ForEachBullet(pool, [statsId](Bullet& b) { b.shooterStatsId = statsId; });
}

void Weapon::SetBulletRange(float range, BotType botType) {
    float r = range;
    // A range of 60 becomes 100 for a tank and 120 for artillery; a tank's 140 stays 140.
    switch (botType) {
        case BotType::Tank:
            r = std::max(range, 100.f);
            break;
        case BotType::Plane:
            r = 100.f;
            break;
        case BotType::Artillery:
            r = 2.f * range;
            break;
        case BotType::None:
            break;
    }
    ForEachBullet(pool, [r](Bullet& b) { b.range = r; });
}

void Weapon::RotateTurretToTarget(engine::Transform* target, float duration) {
    if (!target || !turretTransform) return;
    // The old turn must stop before tempV3 is overwritten, because its completion step reads that
    // member.
    if (rotateTween.IsActive()) rotateTween.Kill();
    // Taking the turret's own height keeps the aim point level with it, so the turret does not
    // tilt.
    tempV3 = Vector3(target->position().x, turretTransform->position().y, target->position().z);
    // The target may be destroyed during the turn; the Ref then yields null and the barrel step is
    // skipped.
    engine::Ref<engine::Transform> aim(target);
    rotateTween =
        engine::DOLookAt(turretTransform, tempV3, duration * 0.99f).OnComplete([this, aim, duration] {
            if (rotateBarrelTween.IsActive()) rotateBarrelTween.Kill();
            engine::Transform* t = aim.get();
            if (!t || !turrentBarrelTransform) return;
            // x and z are those from the start of the turn, but the height is read now.
            tempV3_0 = Vector3(tempV3.x, t->position().y + 0.04f, tempV3.z);
            rotateBarrelTween = engine::DOLookAt(turrentBarrelTransform, tempV3_0, duration * 0.01f);
        });
}

void Weapon::Fire(engine::Transform* /*target*/) {
    if (engine::GameObject* effect = tempExplosionGO.get()) {
        effect->SetActive(true);
        for (auto& ref : tempExplosionParticles)
            if (engine::ParticleSystem* ps = ref.get()) ps->Emit(emitRate);
    }
    if (_anim) _anim->SetFireAnimation();
    if (pool) pool->Shoot(weaponEndTransform);
}

}  // namespace toyfront
