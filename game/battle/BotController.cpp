/*
 * Fields the armies of a battle, hands units their targets and settles the result. Both the armies
 * laid out at the start and the single units placed by hand go through SpawnBot, which copies the
 * template, enters the unit in its team's roster and in the statistics, and sets its base values;
 * the caller then positions the unit and adds its upgrades. Targets come from a random other team
 * and then a random unit of that team's roster. A team's index in teamsInfos doubles as its team
 * id, so the order of that vector must not change during a battle.
 */
#include "game/battle/BotController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/Bot.h"
#include "game/battle/GameController.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/SkinLook.h"

namespace toyfront {

using engine::Vector3;

namespace {
// A ground unit put somewhere by hand: its agent goes there at once, so that nothing the crowd
// does before its next update (such as growing to take more agents) puts it back.
void SettleAgent(Bot* unit) {
    // Planes and artillery are left to their transform alone, and so is a tank whose agent is
    // missing or disabled.
    if (unit->botType == BotType::Tank && unit->agent && unit->agent->isActiveAndEnabled())
        unit->agent->Warp(unit->transform()->position());
}

// An artillery piece stands on the ground below where it is put.
void DropOntoTerrain(Bot* unit) {
    // The ray starts 50 units above the piece and reaches 100 down, so it finds ground up to 50
    // units above or below: a piece at height 3 is searched for from 53 to -47. Only the terrain
    // layer counts, which keeps the piece from landing on top of another unit. If nothing is met,
    // the piece stays where it was put.
    engine::RaycastHit hit;
    const Vector3 from = unit->transform()->position() + Vector3::up() * 50.f;
    if (engine::Physics::Raycast(from, Vector3::down(), &hit, 100.f, engine::LayerMask::GetMask("Terrain")))
        unit->transform()->setPosition(hit.point);
}
}  // namespace

// Without player data the result is 0, and a budget of 0 ends the loop in SpawnRandomBots before
// its first unit.
int BotController::ComputerArmyBudget() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return 0;
    // A campaign mission may field an army of its own size; the sandbox and the rest fight on
    // even budgets.
    if (pd->gameType == GameType::Deafult && pd->selectedCountry >= 0 &&
        pd->selectedCountry < static_cast<int>(pd->countrys.size())) {
        const auto& missions = pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].levelsInfos;
        if (pd->selectedBattleId >= 0 && pd->selectedBattleId < static_cast<int>(missions.size())) {
            // Zero or less means the mission sets no size of its own, and the computer then gets
            // pointsToBots, the same sum SpawnRandomBots gives the player's side.
            const int points = missions[static_cast<std::size_t>(pd->selectedBattleId)].enemyPoints;
            if (points > 0) return points;
        }
    }
    return pd->pointsToBots;
}

std::vector<int> BotController::CampaignUpgradeLevels(int battleId) {
    // Entries beyond the end of upgradeParams stay at 0, and so do all five when there is no
    // player data or no battle count to divide by.
    std::vector<int> levels(5, 0);
    PlayerData* pd = PlayerData::instance;
    if (!pd || pd->allBattlesCount <= 0) return levels;
    for (std::size_t p = 0; p < levels.size() && p < pd->upgradeParams.size(); ++p) {
        // Single precision, truncated toward zero: early missions go below the base values.
        const float scaled = static_cast<float>(battleId) / static_cast<float>(pd->allBattlesCount) *
                             static_cast<float>(pd->upgradeParams[p].stepsCount);
        // With 20 battles and 10 steps, battle 10 gives 0.5 * 10 - 2 = 3, battle 3 gives 1.5, cut
        // to 1, and so -1, and battle 0 gives -2.
        levels[p] = static_cast<int>(scaled) - 2;
    }
    return levels;
}

void BotController::SpawnBotsAtStart() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    // Team 0 gets a random army only on request; the other teams are always filled, from
    // enemyCountry. The true or false passed here selects both the budget and the source of the
    // upgrade levels.
    if (isNeedRandomBots) SpawnRandomBots(teamsInfos[0], pd->selectedCountry, true, 0);
    for (std::size_t t = 1; t < teamsInfos.size(); ++t)
        SpawnRandomBots(teamsInfos[t], pd->enemyCountry, false, static_cast<int>(t));
}

void BotController::SpawnRandomBots(TeamInfo& team, int side, bool isToPlayer, int teamId) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || side < 0 || side >= static_cast<int>(pd->countrys.size())) return;
    const Country& country = pd->countrys[static_cast<std::size_t>(side)];
    const int typeCount = static_cast<int>(country.possibleVehicles.size());
    if (typeCount == 0 || !team.startPlace) return;
    // The budget is checked only before each unit is drawn, so the last one may overspend it: with
    // 10 points left, a unit costing 30 is still fielded and the loop ends at -20.
    int budget = isToPlayer ? pd->pointsToBots : ComputerArmyBudget();
    const std::vector<int> campaignLevels = CampaignUpgradeLevels(pd->selectedBattleId);
    int i = 0;
    // Content with very cheap units would otherwise fill the field past what a frame can carry.
    while (budget > 0 && i < maxUnitsPerTeam) {
        // The draw is used directly as an index, so it relies on Range leaving out its upper
        // bound.
        const int v = engine::Random::Range(0, typeCount);
        Bot* unit = SpawnBot(team, side, false, teamId, v);
        const int cost = country.possibleVehicles[static_cast<std::size_t>(v)].pointsCost;
        // A failed spawn still pays its cost and uses up a place. Otherwise a country whose types
        // all lack a usable template would keep this loop running forever.
        if (!unit) {
            budget -= cost;
            ++i;
            continue;
        }
        engine::Transform* t = unit->transform();
        t->setRotation(team.startPlace->rotation());
        // With the default spacing of 6 and rows of 7, an army that starts with lines at 0 and has
        // no failed spawn puts units 0 to 6 at x = 0, 6, up to 36. Unit 7 opens the second row at
        // x = 0, 6 behind, and unit 9 stands at x = 12 in that row.
        if (lines < maxBotsInARow) {
            ++lines;
            t->setLocalPosition(deltaPosition * static_cast<float>(i));
        } else {
            // The second row stands behind the first in the start point's own frame, so a start
            // point turned to face the enemy keeps its second row at its back.
            t->setLocalPosition(deltaPosition * static_cast<float>(i - maxBotsInARow) -
                                Vector3::forward() * deltaPosition.x);
        }
        // Height is settled only after the place in the row is known, because the ray for
        // artillery starts from the unit's current position.
        if (unit->botType == BotType::Artillery) {
            DropOntoTerrain(unit);
        } else if (unit->botType == BotType::Plane) {
            // By default a plane ends up between 16 and 24 units above its place in the row, so
            // neighbours rarely share a height.
            const float lift = planeHieght + engine::Random::Range(-planeHieghtRange, planeHieghtRange);
            t->setLocalPosition(t->localPosition() + Vector3::up() * lift);
        }
        // SpawnBot warped the agent to the start point, so it has to be told about the place in
        // the row as well.
        SettleAgent(unit);
        // Upgrades go on after SpawnBot has called SetStartParams. The player's army uses the
        // levels stored with each vehicle type, a computer army one set of campaign levels for all
        // its types.
        if (isToPlayer)
            unit->AddUpgrades(country.possibleVehicles[static_cast<std::size_t>(v)].upgrades);
        else
            unit->AddUpgrades(campaignLevels);
        budget -= cost;
        ++i;
    }
}

// Returns null, with nothing added to the roster or statistics, when the side or type is out of
// range, the template is missing or the copy carries no Bot. Cost and final position are left to
// the caller.
Bot* BotController::SpawnBot(TeamInfo& team, int side, bool /*isToPlayer*/, int teamId, int v) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || side < 0 || side >= static_cast<int>(pd->countrys.size())) return nullptr;
    const auto& vehicles = pd->countrys[static_cast<std::size_t>(side)].possibleVehicles;
    if (v < 0 || v >= static_cast<int>(vehicles.size())) return nullptr;
    const VehicleInfo& info = vehicles[static_cast<std::size_t>(v)];
    if (!info.unitTemplate) {
        engine::Log::Error("Unit type ", info.name, " of side ", side, " has no template");
        return nullptr;
    }
    // The copy becomes a child of the start point, which is why the rows can be laid out in local
    // positions and zero local angles make the unit face the way the start point does.
    engine::GameObject* copy = engine::Object::Instantiate(*info.unitTemplate, team.startPlace);
    copy->transform()->setLocalEulerAngles(Vector3::zero());
    Bot* unit = copy->GetComponent<Bot>();
    if (!unit) {
        engine::Log::Error("Template ", info.unitTemplate->name(), " carries no combat unit");
        // The copy is already in the scene at this point, so it has to be removed or it would stay
        // there with no roster knowing about it.
        engine::Object::Destroy(copy);
        return nullptr;
    }
    if (unit->botType == BotType::Tank && unit->agent && team.startPlace)
        unit->agent->Warp(team.startPlace->position());
    team.AddBot(unit);
    // The player's army wears the skin chosen in the skin shop.
    if (teamId == 0) SkinLook::Apply(copy);
    unit->teamId = teamId;
    unit->idInCountry = v;
    // The returned id is what the unit's later shots and hits are booked under.
    unit->statsId = battleStats.Add(teamId, side, v, unit->botType, info.name);
    unit->SetStartParams(info.startParams);
    return unit;
}

void BotController::SpawnBotInZone(const Vector3& position) {
    if (!BattleLinks::hud) return;
    const int picked = BattleLinks::hud->selectedElementId();
    // A negative id means no unit type is picked in the HUD, and the touch then does nothing.
    if (picked < 0) return;
    SpawnBotInZone(position, picked);
}

Bot* BotController::SpawnBotInZone(const Vector3& position, int vehicleId) {
    PlayerData* pd = PlayerData::instance;
    GameController* gc = GameController::instance;
    if (!pd || !gc) return nullptr;
    const int side = pd->selectedCountry;
    if (side < 0 || side >= static_cast<int>(pd->countrys.size())) return nullptr;
    const auto& vehicles = pd->countrys[static_cast<std::size_t>(side)].possibleVehicles;
    if (vehicleId < 0 || vehicleId >= static_cast<int>(vehicles.size())) return nullptr;
    const VehicleInfo& info = vehicles[static_cast<std::size_t>(vehicleId)];
    // The sandbox point chosen at the moment decides the team, while the unit type always comes
    // from the player's selected country, whichever team receives it.
    const int teamId = gc->curSandboxPoint;
    if (teamId < 0 || teamId >= static_cast<int>(teamsInfos.size())) return nullptr;
    const TeamInfo& team = teamsInfos[static_cast<std::size_t>(teamId)];
    // Tanks, planes and artillery share one cap, so all three rosters are added up before anything
    // is charged or created.
    if (team.botsTanks.size() + team.botsPlanes.size() + team.botsArts.size() >=
        static_cast<std::size_t>(maxUnitsPerTeam)) {
        engine::Log::Warning("Team ", teamId, " already fields ", maxUnitsPerTeam,
                             " units, the most a team may; no unit placed");
        return nullptr;
    }
    if (BattleLinks::hud) BattleLinks::hud->setCost(BattleLinks::hud->cost() - info.pointsCost);

    Bot* unit = SpawnBot(teamsInfos[static_cast<std::size_t>(teamId)], side, false, teamId, vehicleId);
    if (!unit) return nullptr;
    // The touched point is a world position, unlike the local row positions of SpawnRandomBots,
    // and it replaces the start point at which SpawnBot left the unit.
    unit->transform()->setPosition(position);
    SettleAgent(unit);
    if (unit->botType == BotType::Artillery) {
        DropOntoTerrain(unit);
    } else if (unit->botType == BotType::Plane) {
        Vector3 p = position + Vector3::up() * planeHieght +
                    Vector3::up() * engine::Random::Range(-planeHieghtRange, planeHieghtRange);
        const int bots = engine::LayerMask::GetMask("Bot");
        // The plane moves aside one unit at a time until no collider on the layer "Bot" lies
        // within 2 units of the spot, so planes placed on the same point end up side by side.
        const Vector3 sideways = unit->transform()->right();
        while (engine::Physics::CheckSphere(p, 2.f, bots)) p += sideways;
        unit->transform()->setPosition(p);
    }
    unit->AddUpgrades(info.upgrades);
    // The table is indexed by team and then by side; a team or side it has no entry for is simply
    // not counted.
    if (gc->curSandboxPoint < static_cast<int>(gc->countVehicles.size())) {
        auto& row = gc->countVehicles[static_cast<std::size_t>(gc->curSandboxPoint)];
        if (side < static_cast<int>(row.size())) row[static_cast<std::size_t>(side)] += 1;
    }
    if (BattleLinks::hud) BattleLinks::hud->UpdateInfo();
    return unit;
}

int BotController::RandomOtherTeam(int teamId) const {
    const int n = static_cast<int>(teamsInfos.size());
    // With a single team there is no other one to draw.
    if (n < 2) return -1;
    // Drawing again on a match gives each other team the same chance. With one team the loop could
    // never end, which is what the early return prevents.
    int a;
    do {
        a = engine::Random::Range(0, n);
    } while (a == teamId);
    return a;
}

void BotController::SetRandomTargets() {
    for (int i = 0; i < static_cast<int>(teamsInfos.size()); ++i) {
        for (int id = 0; id < teamsInfos[static_cast<std::size_t>(i)].botsCount(); ++id) {
            // Each unit draws its own enemy team, so with more than two teams the units of one
            // army may spread over several opponents.
            const int a = RandomOtherTeam(i);
            // No other team for this unit means none for the rest either, so the whole pass stops.
            if (a < 0) return;
            Bot* bot = teamsInfos[static_cast<std::size_t>(i)].GetBot(id);
            if (bot) SetRandomTarget(bot, teamsInfos[static_cast<std::size_t>(a)]);
        }
    }
}

void BotController::SetRandomTargetToBot(Bot* bot, int teamId) {
    const int a = RandomOtherTeam(teamId);
    // With no other team the unit keeps the target it had. The pointer passed in must not be null,
    // as SetRandomTarget uses it unchecked.
    if (a < 0) return;
    SetRandomTarget(bot, teamsInfos[static_cast<std::size_t>(a)]);
}

void BotController::SetRandomTarget(Bot* bot, TeamInfo& enemyTeam) {
    // An enemy team with no units left clears the target instead of leaving the unit aimed at
    // something gone.
    if (enemyTeam.botsCount() == 0) {
        bot->SetTarget(nullptr);
        return;
    }
    // Tanks and planes both ask for a ground target, while artillery asks for a plane.
    switch (bot->botType) {
        case BotType::Tank:
        case BotType::Plane:
            tempBotSetRandomTarget = enemyTeam.GetBotRandomBot(BotType::Tank);
            break;
        case BotType::Artillery:
            tempBotSetRandomTarget = enemyTeam.GetBotRandomBot(BotType::Plane);
            break;
        case BotType::None:
            break;
    }
    Bot* chosen = tempBotSetRandomTarget.get();
    bot->SetTarget(chosen ? chosen->transform() : nullptr);
}

void BotController::GetAllUnits() {
    if (teamsInfos.empty()) return;
    // Entries are appended without clearing the list, so a single call per battle keeps one entry
    // per ground unit.
    for (Bot* bot : teamsInfos[0].botsTanks) typeOfAlly.push_back(static_cast<int>(bot->typeForSound));
}

void BotController::RemoveBot(Bot* bot, int teamId) {
    if (!bot || teamId < 0 || teamId >= static_cast<int>(teamsInfos.size())) return;
    teamsInfos[static_cast<std::size_t>(teamId)].RemoveBot(bot);
}

void BotController::RecalculateHealthSliderValue() {
    // The bar compares exactly teams 0 and 1, and both must exist; further teams do not enter into
    // it.
    if (!BattleLinks::hud || teamsInfos.size() < 2) return;
    BattleLinks::hud->SetHealthSliderValue(teamsInfos[0].totalTanksHealth(),
                                           teamsInfos[1].totalTanksHealth());
}

void BotController::FindLoser(TeamInfo* team) {
    PlayerData* pd = PlayerData::instance;
    GameController* gc = GameController::instance;
    if (!pd || !gc || !team) return;
    // The index is the distance from the start of the vector, so the pointer must refer to an
    // element of teamsInfos itself; the address of a copied TeamInfo would give a meaningless
    // number.
    const int loser = static_cast<int>(team - teamsInfos.data());
    battleStats.Finish(engine::Time::timeAsDouble());
    // A sandbox battle counts as won whichever side falls, and only the text names the winner:
    // when team 0 loses, side 2 has won.
    if (pd->gameType == GameType::Sandbox) {
        if (firstLosingTeam < 0) firstLosingTeam = loser;
        pd->AddExp(pd->winAtSandBoxExp);
        if (BattleLinks::menus)
            BattleLinks::menus->SetWinSideText(loser == 0 ? "SIDE 2 WIN!" : "SIDE 1 WIN!", true);
        gc->Win();
    } else if (pd->gameType == GameType::Deafult) {
        if (firstLosingTeam < 0) firstLosingTeam = loser;
        // In a mission team 0 is the player's, so its defeat is the only outcome that counts as
        // lost. Game types other than these two just have their statistics closed.
        if (loser == 0) {
            pd->AddExp(pd->loseAtMissionExp);
            gc->Lose();
        } else {
            pd->AddExp(pd->winAtMissionExp);
            gc->Win();
        }
        if (BattleLinks::menus) BattleLinks::menus->SetWinSideText("", false);
    }
}

}  // namespace toyfront
