#pragma once
// The army spawner of the battle scene: creates units from their templates for both teams, lays
// out computer-controlled armies in rows within their point budget and with upgrade levels that
// grow along the campaign, places single units where the player touches the spawn zone, hands
// every unit a random enemy target (and a new one when its target dies), keeps the HUD's health
// bar current and, when a team has lost its last ground unit, pays the experience and reports the
// result to the battle controller.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/battle/BattleStats.h"
#include "game/battle/TeamInfo.h"
#include "game/profile/BattleLimits.h"

namespace toyfront {

class Bot;

class BotController : public engine::Behaviour {
public:
    std::vector<TeamInfo> teamsInfos = std::vector<TeamInfo>(2);
    int botCount = 5;
    int maxBotsInARow = 7;
    float planeHieght = 20.f;
    float planeHieghtRange = 4.f;
    bool isNeedRandomBots = false;
    // Units placed in a first row so far, over every army spawned in this battle.
    int lines = 0;
    int colums = 0;
    // The weapon sound class of every ground unit of team 0 at the battle start.
    std::vector<int> typeOfAlly;
    engine::Vector3 deltaPosition{6.f, 0.f, 0.f};
    engine::Vector3 planeSpawnPosition;
    engine::Ref<Bot> tempBotSetRandomTarget;
    // The team named by the first FindLoser of the battle (-1 while undecided); later calls, which
    // the battle controller ignores, do not change it.
    int firstLosingTeam = -1;
    // The most units one team may field in this battle: the game's cap, raised only by a
    // benchmark run of the simulator.
    int maxUnitsPerTeam = BattleLimits::kMaxUnitsPerTeam;
    // What every unit of this battle did, for the simulator and the battle report.
    BattleStats battleStats;

    void SpawnBotsAtStart();
    void SpawnRandomBots(TeamInfo& teamInfo, int id, bool isToPlayer, int teamId);
    Bot* SpawnBot(TeamInfo& teamInfo, int id, bool isToPlayer, int teamId, int vehicleId);
    // A touch on the open spawn zone: one unit of the HUD's picked type at position.
    void SpawnBotInZone(const engine::Vector3& position);
    // The same with the unit type given (the HUD's pick, or a scripted placement).
    Bot* SpawnBotInZone(const engine::Vector3& position, int vehicleId);
    void SetTargetsAtStart() { SetRandomTargets(); }
    void SetRandomTargets();
    void SetRandomTarget(Bot* bot, TeamInfo& enemyTeam);
    void SetRandomTargetToBot(Bot* bot, int teamId);
    void GetAllUnits();
    void RemoveBot(Bot* bot, int teamId);
    void RecalculateHealthSliderValue();
    void FindLoser(TeamInfo* team);

    // The battle points of a computer army: the campaign mission's own when it names them, else
    // pointsToBots.
    static int ComputerArmyBudget();
    // The upgrade levels of a computer army in campaign mission `battleId`.
    static std::vector<int> CampaignUpgradeLevels(int battleId);

private:
    int RandomOtherTeam(int teamId) const;
};

}  // namespace toyfront
