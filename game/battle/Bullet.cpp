/*
 * Decides a shot in full at the moment the projectile is enabled, then moves the copy along until
 * a timer switches it off. Launch casts its rays, collects the hits and turns distance into delay,
 * so the enemy's armour loss and the projectile's return share one moment. Position, direction,
 * teamId and shooterStatsId must be set before the object is enabled, because Launch reads them at
 * once. One impact effect is made per copy and used again on each flight.
 */
#include "game/battle/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"

namespace toyfront {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
int BotMask() {
    // The layer name is looked up on the first call only, and later shots reuse the mask.
    static const int mask = engine::LayerMask::GetMask("Bot");
    return mask;
}

// Null means no battle controller or an id outside the roster list; the shot then goes uncounted
// but still flies. The pointer leads into teamsInfos and must not be kept across a resize of that
// vector.
TeamInfo* TeamOf(int teamId) {
    GameController* gc = GameController::instance;
    if (!gc || !gc->botController || teamId < 0 ||
        teamId >= static_cast<int>(gc->botController->teamsInfos.size()))
        return nullptr;
    return &gc->botController->teamsInfos[static_cast<std::size_t>(teamId)];
}
}  // namespace

void Bullet::Awake() {
    if (explosions.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(explosions.size()));
    if (const engine::Template* t = explosions[static_cast<std::size_t>(pick)]) {
        engine::GameObject* effect = engine::Object::Instantiate(*t);
        for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
            tempExplosionParticles.emplace_back(ps);
        // The effect waits switched off until Deactivate shows it, so an impact creates no new
        // objects.
        effect->SetActive(false);
        tempExplosionGO = effect;
    }
}

void Bullet::OnDestroy() {
    // The effect was created without a parent, so destroying the projectile would not take it
    // along.
    if (engine::GameObject* effect = tempExplosionGO.get()) engine::Object::Destroy(effect);
}

void Bullet::OnEnable() {
    Launch();
}

void Bullet::Update() {
    engine::Transform* t = transform();
    // Nothing is tested for collision here, as the hits are already settled; changing this motion
    // does not alter who is damaged.
    t->setPosition(t->position() + forwardDirection * (engine::Time::deltaTime() * speed));
}

float Bullet::BurstDistance(const Vector3& origin) const {
    return Vector3::Distance(origin, _burstPoint);
}

void Bullet::Launch() {
    ++_flight;
    if (TeamInfo* team = TeamOf(teamId)) team->shots += 1;
    if (GameController* gc = GameController::instance; gc && gc->botController)
        gc->botController->battleStats.CountShot(shooterStatsId);
    const Vector3 origin = transform()->position();
    forwardDirection = transform()->forward();
    // The copy is used for many shots, and hits left from the last one would be damaged again.
    hits.clear();

    switch (attackType) {
        case AttackType::Straight: {
            Physics::RaycastNonAlloc(engine::Ray(origin, forwardDirection), hits, range, BotMask());
            _burstPoint = origin + forwardDirection.normalized() * range;
            // The search compares distances and so needs no particular order of hits; starting at
            // -1 lets even a hit at distance 0 count.
            float farthest = -1.f;
            for (const RaycastHit& h : hits)
                if (h.distance > farthest) {
                    farthest = h.distance;
                    _burstPoint = h.point;
                }
            break;
        }
        case AttackType::Sphere: {
            // A shell that meets nothing within its range bursts at the end of it.
            if (!Physics::Raycast(origin, forwardDirection, &hit, range)) {
                hit = RaycastHit{};
                hit.point = origin + forwardDirection.normalized() * range;
            }
            // The ray above has no layer mask, so ground or buildings can stop a shell too; the
            // search around the burst point then looks for units only.
            _burstPoint = hit.point;
            hits = Physics::SphereCastAll(hit.point, bombRadius, Vector3(1.f, 1.f, 1.f), 1.f, BotMask());
            break;
        }
        case AttackType::Cone: {
            _cone.resize(kConeRays);
            forwardDirection += Vector3(0.25f, 0.f, 0.f);
            // The eleven rays shift the direction's x from +0.25 to -0.25 in steps of 0.05; ray 5
            // goes straight ahead. A ray that misses stores an empty hit, whose null collider the
            // search below skips.
            for (int i = 0; i < kConeRays; ++i) {
                if (!Physics::Raycast(origin, forwardDirection, &hit, range, BotMask())) hit = RaycastHit{};
                _cone[static_cast<std::size_t>(i)] = hit;
                forwardDirection -= Vector3(0.05f, 0.f, 0.f);
            }
            // Only the last ray that met a unit counts.
            for (int i = kConeRays - 1; i >= 0; --i)
                if (_cone[static_cast<std::size_t>(i)].collider) {
                    hits.push_back(_cone[static_cast<std::size_t>(i)]);
                    break;
                }
            _burstPoint = hits.empty() ? origin + forwardDirection.normalized() * range : hits.front().point;
            break;
        }
    }

    // With range 100 and speed 50, a plain shot that meets nothing returns after 2 seconds, while
    // a bomb bursting 30 units away returns after 0.6.
    const float distanceIfNothing = isBomb ? BurstDistance(origin) : range;
    if (hits.empty()) {
        ScheduleDeactivate(distanceIfNothing / speed);
        return;
    }
    for (std::size_t n = 0; n < hits.size(); ++n) {
        const RaycastHit& h = hits[n];
        // The collider may belong to a part of the unit, so the Bot is looked for among its
        // parents as well.
        hitedBot = h.collider ? h.collider->GetComponentInParent<Bot>(true) : nullptr;
        // Own units are passed over. A plain shot ends at the first enemy in the list, while a
        // bomb goes on and gives every enemy the same delay, taken from its burst point. If the
        // last entry is no enemy, the return is still scheduled, or a shot that met only friends
        // would fly on.
        if (hitedBot && hitedBot->teamId != teamId) {
            const float d = isBomb ? BurstDistance(origin) : Vector3::Distance(origin, h.point);
            DamagetTarget(hitedBot, d / speed);
            if (!isBomb) return;
        } else if (n + 1 == hits.size()) {
            ScheduleDeactivate(distanceIfNothing / speed);
        }
    }
}

void Bullet::DamagetTarget(Bot* enemyBot, float destroyTime) {
    ScheduleDeactivate(destroyTime);
    // A negative value means damage, and the target's defence scales it: 35 damage against a
    // defence of 0.06 takes 37.1 armour.
    enemyBot->AddArmor(-damage, destroyTime, teamId, shooterStatsId);
}

void Bullet::ScheduleDeactivate(float seconds) {
    // The number is copied into the timer: one set in flight 4 finds 5 after a relaunch and does
    // nothing.
    const std::uint32_t flight = _flight;
    Invoke(
        [this, flight] {
            if (flight == _flight) Deactivate();
        },
        seconds);
}

void Bullet::Deactivate() {
    if (engine::GameObject* effect = tempExplosionGO.get()) {
        effect->SetActive(true);
        effect->transform()->setPosition(transform()->position());
        for (auto& ref : tempExplosionParticles)
            if (engine::ParticleSystem* ps = ref.get()) ps->Emit(emitRate);
    }
    // Switching the object off stops its movement, and enabling it again starts the next shot
    // through OnEnable.
    gameObject()->SetActive(false);
}

}  // namespace toyfront
