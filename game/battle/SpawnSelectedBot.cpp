#include "game/battle/SpawnSelectedBot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/battle/AudioManager.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/battle/Location.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleRecorder.h"

namespace toyfront {

using engine::LayerMask;
using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
bool OnLayer(const RaycastHit& hit, std::string_view layer) {
    return hit.collider && hit.collider->gameObject()->layer() == LayerMask::NameToLayer(layer);
}

bool OnRoster(const TeamInfo& team, const Bot* bot) {
    const std::vector<Bot*>* list = nullptr;
    switch (bot->botType) {
        case BotType::Tank:
            list = &team.botsTanks;
            break;
        case BotType::Plane:
            list = &team.botsPlanes;
            break;
        case BotType::Artillery:
            list = &team.botsArts;
            break;
        case BotType::None:
            return false;
    }
    return std::find(list->begin(), list->end(), bot) != list->end();
}

const VehicleInfo* UnitType(int side, int type) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || side < 0 || side >= static_cast<int>(pd->countrys.size())) return nullptr;
    const auto& vehicles = pd->countrys[static_cast<std::size_t>(side)].possibleVehicles;
    if (type < 0 || type >= static_cast<int>(vehicles.size())) return nullptr;
    return &vehicles[static_cast<std::size_t>(type)];
}
}  // namespace

void SpawnSelectedBot::AddToZones(const std::vector<Location*>& locations) {
    auto add = [](engine::GameObject* zone) {
        if (zone && !zone->GetComponent<SpawnSelectedBot>()) zone->AddComponent<SpawnSelectedBot>();
    };
    for (Location* location : locations) {
        if (!location) continue;
        for (BattleField* field : location->battleFields) {
            if (!field) continue;
            add(field->spawnZoneGO);
            for (engine::GameObject* zone : field->sandboxSpawnZoneGOs) add(zone);
        }
    }
}

void SpawnSelectedBot::OnEnable() {
    // One zone is open at a time; a placement already linked (a test's, say) is kept.
    if (!BattleLinks::placement) BattleLinks::placement = this;
}

void SpawnSelectedBot::OnDisable() {
    if (BattleLinks::placement == this) BattleLinks::placement = nullptr;
}

void SpawnSelectedBot::OnMouseDown() {
    isMouseDown = true;
    isMouseUp = false;
    downPos = engine::Input::mousePosition();
}

void SpawnSelectedBot::OnMouseUp() {
    isMouseUp = true;
    upPos = engine::Input::mousePosition();
    if (!isMouseDown) return;
    isMouseDown = false;
    if (Vector3::Distance(downPos, upPos) < kTapPixels) TrySpawn();
}

void SpawnSelectedBot::TrySpawn() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Ray r = cam->ScreenPointToRay(engine::Input::mousePosition());
    RaycastHit hit;
    if (!Physics::Raycast(r, &hit, kRayLength)) return;

    bool groundFound = false;
    Vector3 spot;
    if (OnLayer(hit, "SpawnZone")) {
        RaycastHit below;
        if (Physics::Raycast(hit.point + r.direction() * 0.01f, r.direction(), &below, kRayLength)) {
            engine::Log::Debug("Placement ray below the zone met ", below.collider->gameObject()->name());
            if (OnLayer(below, "RaycastObjects") || OnLayer(below, "Terrain")) {
                spot = below.point;
                groundFound = true;
            }
        }
    }

    // Whatever lies below, a unit under the pointer goes. It is destroyed at the end of the frame,
    // so it still takes up its space in the free-space test below.
    RaycastHit unitHit;
    const bool onUnit = Physics::Raycast(r, &unitHit, kRayLength, LayerMask::GetMask("Bot"));
    if (onUnit) TryDestroy(unitHit.collider);

    // A refused tap says why, where the finger was; a tap that took a unit away needs no word.
    using Refusal = BattleLinks::Hud::Refusal;
    const auto refuse = [&](Refusal why) {
        if (!onUnit && BattleLinks::hud) {
            const Vector3 p = engine::Input::mousePosition();
            BattleLinks::hud->ShowRefusal(why, engine::Vector2(p.x, p.y));
        }
    };
    if (!groundFound) {
        if (OnLayer(hit, "SpawnZone")) refuse(Refusal::NoRoom);
        return;
    }
    if (Physics::CheckSphere(spot, radiusOfSpawn, LayerMask::GetMask("Obstacle", "Bot"))) {
        refuse(Refusal::NoRoom);
        return;
    }
    if (!BattleLinks::hud || !BattleLinks::hud->CheckIsHaveMoneyToSeletItem()) {
        if (BattleLinks::hud)
            refuse(BattleLinks::hud->selectedElementId() < 0 ? Refusal::NoCardPicked
                                                             : Refusal::NotEnoughPoints);
        return;
    }
    GameController* gc = GameController::instance;
    if (!gc || !gc->botController) return;
    // Applied at the next step boundary, where a replay applies it too.
    BattleRecorder::Place(spot, BattleLinks::hud->selectedElementId());
    if (AudioManager::instance) AudioManager::instance->PlaySpawnSound();
}

void SpawnSelectedBot::TryDestroy(engine::Collider* col) {
    if (!col) return;
    Bot* unit = col->GetComponentInParent<Bot>();
    GameController* gc = GameController::instance;
    if (!unit || !gc || !gc->botController || gc->isStartBattle) return;
    BotController* spawner = gc->botController;
    const int team = unit->teamId;
    if (team < 0 || team >= static_cast<int>(spawner->teamsInfos.size())) return;
    TeamInfo& roster = spawner->teamsInfos[static_cast<std::size_t>(team)];
    // Two touches in one frame (the unit's own and the zone's) remove it once.
    if (!OnRoster(roster, unit)) return;
    // Applied at the next step boundary, where a replay applies it too.
    BattleRecorder::Remove(unit);
}

bool SpawnSelectedBot::RemovePlacedUnit(Bot* unit) {
    GameController* gc = GameController::instance;
    if (!unit || !gc || !gc->botController || gc->isStartBattle) return false;
    BotController* spawner = gc->botController;
    const int team = unit->teamId;
    if (team < 0 || team >= static_cast<int>(spawner->teamsInfos.size())) return false;
    TeamInfo& roster = spawner->teamsInfos[static_cast<std::size_t>(team)];
    if (!OnRoster(roster, unit)) return false;

    spawner->RemoveBot(unit, team);

    // The template's name starts with the index of the side that owns it.
    const std::string& name = unit->gameObject()->name();
    const int side = !name.empty() && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
    if (side < 0)
        engine::Log::Error("Placed unit ", name, " does not name its side; the count grid is left as it is");
    // The unit counts in its own team's row: in a sandbox battle a unit of team 0 can still be
    // removed while team 1's zone is open.
    if (side >= 0 && team < static_cast<int>(gc->countVehicles.size())) {
        auto& row = gc->countVehicles[static_cast<std::size_t>(team)];
        if (side < static_cast<int>(row.size())) row[static_cast<std::size_t>(side)] -= 1;
    }

    // Its armour leaves the health bar, and its points go back to the budget they came from
    // (another team's budget, in a sandbox battle, was refilled when its zone opened).
    roster.setTotalTanksHealth(roster.totalTanksHealth() - unit->maxArmor);
    if (BattleLinks::hud && team == gc->curSandboxPoint) {
        if (const VehicleInfo* v = UnitType(side, unit->idInCountry)) {
            BattleLinks::hud->setCost(BattleLinks::hud->cost() + v->pointsCost);
            BattleLinks::hud->UpdateInfo();
        }
    }

    engine::Object::Destroy(unit->gameObject());
    return true;
}

}  // namespace toyfront
