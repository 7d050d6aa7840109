#pragma once
// One soldier, tank, plane or artillery piece. It carries the unit's fighting values, takes its
// base values and upgrades from the army spawner and, once it has a target, runs a chase loop
// (close in until the target is within the detection radius) and then a fire loop (turn the
// turret, shoot once per reload, ask for a new target when the old one is dead). It takes
// damage, dies with its effects and physics, and reports its death to its team's roster.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/battle/BattleLinks.h"
#include "game/profile/BotType.h"
#include "game/profile/TypeForSound.h"

namespace engine {
class NavMeshAgent;
class NavMeshObstacle;
class Rigidbody;
class Transform;
}  // namespace engine

namespace toyfront {

class Animation_Controller;
class ChangeLayer;
class Weapon;

class Bot : public engine::Behaviour {
public:
    BotType botType = BotType::Tank;
    TypeForSound typeForSound = TypeForSound::Rifle;
    int teamId = 0;
    int idInCountry = 0;
    float maxArmor = 100.f;
    float defence = 0.06f;  // incoming damage is multiplied by (1 + defence)
    float damage = 35.f;
    float reload = 2.1f;        // seconds between shots; also the turret turn time
    float detectRadius = 40.f;  // world units
    float curArmor = 100.f;
    bool isSinking = false;
    Weapon* weapon = nullptr;
    // Effect copied into the scene where the unit dies.
    const engine::Template* destroyExplosion = nullptr;
    engine::Ref<engine::GameObject> tempExplosionGO;  // the death effect copy, once dead
    engine::NavMeshAgent* agent = nullptr;
    ChangeLayer* changeLayer = nullptr;
    bool isPlane = false;
    engine::Transform* cameraMainTransform = nullptr;
    engine::Ref<engine::Transform> target;
    engine::Ref<Bot> targetBot;
    float delaySetTarget = 1.f;  // the chase loop's wait, seconds
    int idInAudio = -1;
    // Its record in the battle's statistics (BotController::battleStats); -1 for none.
    int statsId = -1;

    void SetStartParams(const std::vector<float>& startParams);
    void AddUpgrades(const std::vector<int>& upgrades);
    void SetTarget(engine::Transform* newTarget);
    void StartFire();
    // Changes the armour now: negative is damage (scaled by 1 + defence), positive a repair.
    void AddArmor(float value);
    // The same after `delay` seconds of game time: how projectiles deliver their damage.
    // sourceTeam (the shooter's team, -1 for none) and sourceUnit (the shooter's statistics id,
    // -1 for none) are credited with the hit in their statistics.
    void AddArmor(float value, float delay, int sourceTeam = -1, int sourceUnit = -1);
    void DestroyBot();
    void PlayDestroySound();
    void AddAudioEngine();
    void SetAudioDistance();

    // Whether DestroyBot has run: the unit is a wreck.
    bool isDestroyed() const { return _destroyed; }
    // Game seconds after its death at which a wreck has tumbled and comes to rest for good.
    static constexpr float kWreckSettleSeconds = 4.f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnDestroy() override;

private:
    engine::Coroutine ChaseLoop();
    engine::Coroutine FireLoop();
    void ApplyDelayedArmor(float value, int sourceTeam, int sourceUnit);
    // Adds the way walked (or flown) since the last frame to the unit's statistics.
    void CountDistance();
    float DistanceToCamera() const;
    void SettleWreck();
    void WalkTo(const engine::Vector3& point);

    Animation_Controller* _anim = nullptr;
    engine::Rigidbody* _body = nullptr;
    engine::NavMeshObstacle* _obstacle = nullptr;
    BattleLinks::Flight* _flight = nullptr;
    engine::Behaviour* _flightBehaviour = nullptr;
    bool _destroyed = false;
    bool _tracking = false;  // _lastPosition holds a position of the fight
    engine::Vector3 _lastPosition;
};

}  // namespace toyfront
