/*
 * Runs one battle unit, which chases a target, fires at it, takes damage and ends as a wreck.
 * SetTarget starts ChaseLoop, which hands over to FireLoop, and when that ends the unit goes to
 * the spawner's SetRandomTargetToBot. Damage arrives through AddArmor, at once or after a delay,
 * and DestroyBot sets _destroyed and disables the component, a state both loops test.
 * SetStartParams has to precede AddUpgrades, which scales the values it sets. Roster and
 * statistics steps are skipped when there is no game controller or spawner.
 */
#include "game/battle/Bot.h"

#include <algorithm>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Animation_Controller.h"
#include "game/battle/BotController.h"
#include "game/battle/ChangeLayer.h"
#include "game/battle/ChangeMaterial.h"
#include "game/battle/GameController.h"
#include "game/battle/Weapon.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

using engine::Vector3;

namespace {
BotController* Spawner() {
    GameController* gc = GameController::instance;
    return gc ? gc->botController : nullptr;
}

// Gives null for an id outside teamsInfos, so callers test the result. The pointer leads into that
// container and is meant for immediate use.
TeamInfo* TeamOf(int teamId) {
    BotController* s = Spawner();
    if (!s || teamId < 0 || teamId >= static_cast<int>(s->teamsInfos.size())) return nullptr;
    return &s->teamsInfos[static_cast<std::size_t>(teamId)];
}
}  // namespace

void Bot::Awake() {
    curArmor = maxArmor;
    agent = GetComponent<engine::NavMeshAgent>();
    weapon = GetComponent<Weapon>();
    changeLayer = GetComponent<ChangeLayer>();
    _anim = GetComponent<Animation_Controller>();
    _body = GetComponent<engine::Rigidbody>();
    _obstacle = GetComponent<engine::NavMeshObstacle>();
    _flight = GetComponent<BattleLinks::Flight>();
    // The Flight interface has no enable switch, so this cross-cast gives DestroyBot a handle for
    // turning the component off. It is null when there is no flight component.
    _flightBehaviour = dynamic_cast<engine::Behaviour*>(_flight);
    if (GameController::instance) cameraMainTransform = GameController::instance->mainCameraTransform();
    if (_anim) _anim->SetIdleAnimation();
}

void Bot::Start() {
    AddAudioEngine();
    // The weapon is given these values once, here, so damage, team, id and radius need their final
    // values before Start runs.
    if (weapon) {
        weapon->SetBulletDamage(damage);
        weapon->SetBulletTeamId(teamId);
        weapon->SetBulletShooter(statsId);
        weapon->SetBulletRange(detectRadius, botType);
    }
}

void Bot::Update() {
    SetAudioDistance();
    CountDistance();
}

void Bot::CountDistance() {
    BotController* s = Spawner();
    if (!s || !s->battleStats.started() || _destroyed) return;
    const Vector3 now = transform()->position();
    // The first pass after the start only records the position, because _tracking is still false;
    // moves made during placement therefore add no distance.
    if (_tracking) s->battleStats.CountDistance(statsId, Vector3::Distance(now, _lastPosition));
    _lastPosition = now;
    _tracking = true;
}

void Bot::OnDestroy() {
    // Removed with the scene (or by hand) while still on a roster: leave it quietly.
    if (TeamInfo* team = TeamOf(teamId)) team->Forget(this);
    // Taken back during placement: it never fought, so it leaves the statistics too.
    if (BotController* s = Spawner(); s && !s->battleStats.started()) s->battleStats.Remove(statsId);
}

// The order is armour, defence, damage, reload and detection radius. A list shorter than five
// changes nothing.
void Bot::SetStartParams(const std::vector<float>& p) {
    if (p.size() < 5) return;
    maxArmor = curArmor = p[0];
    defence = p[1];
    damage = p[2];
    reload = p[3];
    detectRadius = p[4];
}

// Levels in u follow the order of SetStartParams. Defence and radius grow by a fixed increment per
// level, the others by a share of their base: 4 levels turn armour 100 into 120 and a reload of 2
// s into 1.8 s.
void Bot::AddUpgrades(const std::vector<int>& u) {
    PlayerData* pd = PlayerData::instance;
    if (u.size() < 5 || !pd || pd->upgradeParams.size() < 5) return;
    defence += pd->upgradeParams[1].increment * static_cast<float>(u[1]);
    detectRadius += pd->upgradeParams[4].increment * static_cast<float>(u[4]);
    maxArmor = maxArmor + maxArmor * 0.05f * static_cast<float>(u[0]);
    curArmor = maxArmor;
    damage = damage + damage * 0.05f * static_cast<float>(u[2]);
    reload = reload + reload * -0.025f * static_cast<float>(u[3]);
    // Adds the whole upgraded armour and not just the gain, so a second call would count the unit
    // twice.
    if (TeamInfo* team = TeamOf(teamId)) team->setTotalTanksHealth(team->totalTanksHealth() + maxArmor);
}

void Bot::SetTarget(engine::Transform* newTarget) {
    target = newTarget;
    // A null target starts nothing, and a loop already running ends at one of its later target
    // checks.
    if (!newTarget) return;
    targetBot = newTarget->GetComponent<Bot>();
    if (_anim) _anim->SetRunAnimation();
    StartCoroutine(ChaseLoop());
}

// Sends a tank towards the target again every delaySetTarget seconds until it is within
// detectRadius. Planes and artillery wait one such delay and then open fire at any distance.
engine::Coroutine Bot::ChaseLoop() {
    for (;;) {
        engine::Transform* t = target.get();
        if (!t || !enabled() || curArmor <= 0.f) co_return;
        if (botType == BotType::Tank) WalkTo(t->position());
        co_await engine::WaitForSeconds(delaySetTarget);
        // Fetched again because the target may have gone or changed during the wait.
        t = target.get();
        const bool inRange = t && Vector3::Distance(transform()->position(), t->position()) <= detectRadius;
        if (inRange || botType == BotType::Plane || botType == BotType::Artillery) {
            // A point 0.1 units ahead replaces the old destination, so the tank stays about where
            // it is while it fires.
            if (botType == BotType::Tank) WalkTo(transform()->position() + transform()->forward() * 0.1f);
            StartFire();
            co_return;
        }
    }
}

void Bot::StartFire() {
    StartCoroutine(FireLoop());
}

engine::Coroutine Bot::FireLoop() {
    // The reload of this moment serves every shot of the loop.
    const float wait = reload;
    for (;;) {
        if (!target || !enabled()) break;
        if (_anim) _anim->SetAttackAnimation();
        if (weapon) weapon->RotateTurretToTarget(target.get(), reload);
        co_await engine::WaitForSeconds(wait);
        // A unit destroyed while it reloaded is a wreck: it does not fire the shot.
        if (!enabled()) break;
        if (BattleLinks::sound)
            BattleLinks::sound->PlayShotSound(DistanceToCamera(), static_cast<int>(typeForSound));
        if (weapon) weapon->Fire(target.get());
        Bot* tb = targetBot.get();
        // Tested right after the shot, so damage that arrives with a delay is noticed only on a
        // later pass.
        if (!tb || tb->curArmor <= 0.f) break;
    }
    // Every break of the loop leads here, whether the target is gone or dead or the unit itself
    // was disabled.
    if (botType == BotType::Plane && _flight) _flight->setIsGetTarget(false);
    if (BotController* s = Spawner()) s->SetRandomTargetToBot(this, teamId);
}

void Bot::AddArmor(float value) {
    // A wreck takes no further damage or repair: hits already in flight when it died land on
    // nothing, so its death (effects, roster removal, the team's loss and its experience) happens
    // once.
    if (_destroyed) return;
    if (botType == BotType::Tank && curArmor > 0.f)
        if (TeamInfo* team = TeamOf(teamId)) team->setTotalTanksHealth(team->totalTanksHealth() + value);
    // Only damage is scaled, not repair. With a defence of -0.25 a hit of -20 becomes -15, while a
    // positive defence makes it larger.
    if (value < 0.f) value = value * (1.f + defence);
    curArmor += value;
    if (curArmor > maxArmor)
        curArmor = maxArmor;
    else if (curArmor <= 0.f)
        DestroyBot();
}

void Bot::AddArmor(float value, float delay, int sourceTeam, int sourceUnit) {
    // The shooter is carried as ids and not as a pointer, so it may be gone by the time the hit
    // lands.
    Invoke([this, value, sourceTeam, sourceUnit] { ApplyDelayedArmor(value, sourceTeam, sourceUnit); },
           delay);
}

void Bot::ApplyDelayedArmor(float value, int sourceTeam, int sourceUnit) {
    // Taken before AddArmor, which may set _destroyed. Without it, a hit on a wreck would be
    // counted too.
    const bool alive = !_destroyed;
    const float before = curArmor;
    AddArmor(value);
    if (!alive || value >= 0.f) return;
    // Counts what was really lost: a hit worth 50 on a unit with 30 left counts as 30.
    const double lost = static_cast<double>(before - std::max(curArmor, 0.f));
    if (TeamInfo* shooter = TeamOf(sourceTeam)) {
        shooter->hits += 1;
        shooter->damageDealt += lost;
    }
    // The unit was alive before this hit, so _destroyed being true now means that this hit killed
    // it.
    if (BotController* s = Spawner()) s->battleStats.CountHit(sourceUnit, statsId, lost, _destroyed);
}

void Bot::DestroyBot() {
    // Set before anything else, so armour changes that arrive during or after the steps below are
    // ignored and the death cannot run twice.
    _destroyed = true;
    if (BotController* s = Spawner()) s->battleStats.CountDeath(statsId, engine::Time::timeAsDouble());
    if (destroyExplosion)
        tempExplosionGO = engine::Object::Instantiate(*destroyExplosion, transform()->position(),
                                                      engine::Quaternion::identity());
    if (BotController* s = Spawner()) s->RemoveBot(this, teamId);
    target.reset();
    if (changeLayer) changeLayer->Change(engine::LayerMask::NameToLayer("DestroyedBot"));
    // The burnt look; only units that are drawn carry one.
    if (auto* burnt = GetComponent<ChangeMaterial>()) burnt->ChangeMaterialToDestroyed();
    if (botType == BotType::Plane) {
        if (_flightBehaviour) _flightBehaviour->setEnabled(false);
        if (_body) {
            _body->setIsKinematic(false);
            _body->AddForce(transform()->forward() * 10000000.f);
            _body->setMass(_body->mass() * 2.f);
        }
    } else if (botType == BotType::Tank) {
        if (_anim) _anim->SetDeathAnimation();
        // Also makes WalkTo return early from now on.
        if (agent) agent->setEnabled(false);
        if (_body) {
            _body->setIsKinematic(false);
            _body->setMass(_body->mass() * 200.f);
        }
    }
    // A wreck tumbles as a dynamic body and then rests as a fixed one: piles of wrecks pressed by
    // the living crowd, or a plane wreck falling off the field, would otherwise keep the physics
    // world busy for the rest of the battle.
    if (_body && !_body->isKinematic()) Invoke([this] { SettleWreck(); }, kWreckSettleSeconds);
    if (weapon) weapon->setEnabled(false);
    PlayDestroySound();
    if (_obstacle) _obstacle->setEnabled(true);
    setEnabled(false);
}

void Bot::WalkTo(const Vector3& point) {
    if (!agent || !agent->isActiveAndEnabled()) return;
    // A wreck's carve, or a pile of them, leaves its spot off the mesh: head for the nearest
    // walkable point instead, as long as the spot is then within reach of the unit's weapon.
    engine::NavMeshHit hit;
    // The wider search runs only if the one within 4 units finds nothing. If both fail, no new
    // destination is set and the agent keeps the one it had.
    if (engine::NavMesh::SamplePosition(point, &hit, 4.f) ||
        engine::NavMesh::SamplePosition(point, &hit, std::max(detectRadius, 4.f)))
        agent->SetDestination(hit.position);
}

void Bot::SettleWreck() {
    if (!_body) return;
    // Both velocities are cleared before the body becomes kinematic, so no leftover motion stays
    // on it.
    _body->setVelocity(Vector3::zero());
    _body->setAngularVelocity(Vector3::zero());
    _body->setIsKinematic(true);
}

float Bot::DistanceToCamera() const {
    // With no camera the distance is 0, as if the unit stood right at it.
    return cameraMainTransform ? Vector3::Distance(cameraMainTransform->position(), transform()->position())
                               : 0.f;
}

void Bot::PlayDestroySound() {
    if (!BattleLinks::sound) return;
    const float d = DistanceToCamera();
    if (botType == BotType::Plane)
        BattleLinks::sound->PlayPlaneExplosionSound(d);
    else
        BattleLinks::sound->PlayTankExplosionSound(d);
}

void Bot::AddAudioEngine() {
    if (!BattleLinks::sound) return;
    // Artillery gets -1 and so takes no engine sound slot; its idInAudio is not set here.
    const int k = botType == BotType::Tank ? 0 : botType == BotType::Plane ? 1 : -1;
    if (k < 0) return;
    std::vector<float>* list = BattleLinks::sound->VehicleAudioDistances(k);
    if (!list) return;
    // The index is the list's size before the push: with 3 entries the unit gets 3 and the list
    // grows to 4. Removing a single entry would shift the other units' slots. The 100 stands until
    // SetAudioDistance writes the real distance.
    idInAudio = static_cast<int>(list->size());
    list->push_back(100.f);
}

void Bot::SetAudioDistance() {
    if (idInAudio < 0 || !BattleLinks::sound) return;
    // Only tanks and planes were given an index, so a unit that is not a tank is a plane here.
    const int k = botType == BotType::Tank ? 0 : 1;
    std::vector<float>* list = BattleLinks::sound->VehicleAudioDistances(k);
    // The list may have become shorter since the index was taken, and the unit then writes
    // nothing.
    if (list && idInAudio < static_cast<int>(list->size()))
        (*list)[static_cast<std::size_t>(idInAudio)] = DistanceToCamera();
}

void Bot::OnMouseDown() {
    GameController* gc = GameController::instance;
    // Only units of team 0 react to a press, and only until the battle starts.
    if (teamId != 0 || !gc || gc->isStartBattle || !BattleLinks::placement) return;
    if (engine::Collider* col = GetComponentInChildren<engine::Collider>())
        BattleLinks::placement->TryDestroy(col);
}

}  // namespace toyfront
