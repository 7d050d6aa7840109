/*
 * Plays one battle in a runtime of its own, stepped at a fixed frame length without drawing, and
 * collects what happened into a SimulationResult. Run refuses bad settings before it creates
 * anything, then installs a profile, writes the choice, budget and upgrades into it, loads the
 * battle scene, places the armies and steps until the reward is paid or time runs out. The order
 * matters because the profile and the scene options have to be filled before the load, and the
 * controllers can be used after it. Placement goes through the shared GameController and
 * PlayerData instances, either from a scripted list or row by row from random draws within a
 * budget.
 */
#include "game/scenes/BattleSimulator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Settings.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/profile/BattleLimits.h"
#include "game/profile/ContentReader.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleChoice.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Vector3;

namespace {

// The whole process: a large crowd's work runs on worker threads as well.
double ProcessCpuSeconds() {
    // A failed clock call yields 0, so if both readings of a run fail, the reported processor time
    // is 0 rather than a meaningless number.
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Experience gathered since level 1, so that a gain across a level-up can be told.
long long TotalExperience(const PlayerData& pd) {
    // Level l is taken to cost start + step * (l - 1), so at level 3 the sum is the current
    // experience plus 2 * start + step. At level 1 the loop does not run and the total is just
    // playerExp.
    long long total = pd.playerExp;
    for (int l = 1; l < pd.playerLevel; ++l)
        total += pd.playerStartLevelExpCount + pd.playerStepLevelExpCount * (l - 1);
    return total;
}

// Reads the lists as they stand at the call. Run calls it once before the fight for the starting
// numbers and once after it for the units still alive.
void CountRoster(const TeamInfo& t, int& tanks, int& planes, int& arts) {
    tanks = static_cast<int>(t.botsTanks.size());
    planes = static_cast<int>(t.botsPlanes.size());
    arts = static_cast<int>(t.botsArts.size());
}

// Places units in list order and skips those of the other team. It uses the controllers without
// checking them, so call it after the scene has set up.
void PlaceScripted(const std::vector<PlacedUnit>& army, int team) {
    BotController* bc = GameController::instance->botController;
    for (const PlacedUnit& u : army)
        if (u.team == team) bc->SpawnBotInZone(u.position, u.unit);
}

// Also false when a list exists but names nobody for this team. In a sandbox battle such a team is
// then filled like a computer army, so a list for team 0 alone still gets an opponent.
bool HasTeam(const std::optional<std::vector<PlacedUnit>>& army, int team) {
    if (!army) return false;
    return std::any_of(army->begin(), army->end(), [team](const PlacedUnit& u) { return u.team == team; });
}

}  // namespace

// Fills the zone in rows, starting at the edge that faces the enemy, with randomly drawn unit
// types until the budget or the unit cap is used up. It returns without placing anything when the
// scene, the zone or the side's unit list is not there. The side index is not checked here, so the
// caller must pass a valid one.
void BattleSimulator::PlaceLikeComputerArmy(int team, int side, int budget) {
    GameController* gc = GameController::instance;
    PlayerData* pd = PlayerData::instance;
    if (!gc || !pd || !gc->botController) return;
    BattleField* field = gc->currentBattleField();
    if (!field || team < 0 || team >= static_cast<int>(field->sandboxSpawnZoneGOs.size())) return;
    const auto& vehicles = pd->countrys[static_cast<std::size_t>(side)].possibleVehicles;
    if (vehicles.empty()) return;

    // The zone's extent on the ground, and its edge nearest the enemy.
    engine::GameObject* zone = field->sandboxSpawnZoneGOs[static_cast<std::size_t>(team)];
    // A zone without a box collider counts as 40 by 40 around its own position.
    Vector3 centre = zone->transform()->position(), size(40.f, 0.f, 40.f);
    if (auto* box = zone->GetComponent<engine::BoxCollider>()) {
        // The collider's centre and size are in the zone's local space, so both are brought to
        // world units before positions are worked out.
        centre = zone->transform()->TransformPoint(box->center());
        size = Vector3::Scale(box->size(), zone->transform()->lossyScale());
    }
    // The sign of the team's forward direction along z tells which edge is the front. A team
    // without a start point is taken to face +z.
    const float towardsEnemy = team < static_cast<int>(field->startPoints.size()) &&
                                       field->startPoints[static_cast<std::size_t>(team)]->forward().z < 0.f
                                   ? -1.f
                                   : 1.f;
    // Rows across the zone from its edge nearest the enemy, one unit every kSpacing: the free
    // space the placement by touch asks around each unit.
    constexpr float kSpacing = 3.f;
    const float spacing = kSpacing;
    // A zone 40 wide gives 13 columns. The lower bound of 1 keeps a zone narrower than the spacing
    // from causing a division by zero below.
    const int columns = std::max(1, static_cast<int>(size.x / spacing));
    // Centres the block of columns in the zone: 13 columns span 39, so it begins 19.5 left of the
    // centre and the first unit stands at -18.
    const float left = centre.x - spacing * static_cast<float>(columns) * 0.5f;
    const float front = centre.z + towardsEnemy * size.z * 0.5f;

    BotController* bc = gc->botController;
    int k = 0;
    // The budget is tested before a unit is drawn, so the last one may overspend it: with 5 points
    // and units costing 3, two are placed and the budget ends at -1. The cap on k also ends the
    // loop if units cost nothing.
    while (budget > 0 && k < bc->maxUnitsPerTeam) {
        // Each unit takes one draw from the random stream that Run seeds, so adding or removing a
        // draw here changes the armies a given seed produces.
        const int v = engine::Random::Range(0, static_cast<int>(vehicles.size()));
        // With 13 columns, k = 15 falls in row 1, column 2. That is 7.5 right of the left edge and
        // 4.5 behind the front.
        const int row = k / columns, column = k % columns;
        const Vector3 at(left + (static_cast<float>(column) + 0.5f) * spacing, 0.f,
                         front - towardsEnemy * (static_cast<float>(row) + 0.5f) * spacing);
        bc->SpawnBotInZone(at, v);
        // The price comes from the side passed in, while the spawner gets just the type index. Run
        // therefore sets selectedCountry to the same side before calling.
        budget -= vehicles[static_cast<std::size_t>(v)].pointsCost;
        ++k;
    }
}

bool BattleSimulator::ReadArmyFile(const std::string& path, std::vector<PlacedUnit>& out, std::string& error,
                                   BattleLimits::Ceiling ceiling) {
    try {
        const ContentDocument j = ContentReader::ParseFile(path, path);
        ContentReader root(path, "$", j);
        // Cleared once the file has parsed, so a file that does not parse leaves the caller's list
        // as it was. A bad entry later on leaves the entries read before it in the list.
        out.clear();
        // Two full teams at most; a longer list is refused before any entry is read.
        const std::size_t kMaxEntries = 2 * static_cast<std::size_t>(ceiling.unitsPerTeam);
        // This limits the whole list, not each team: with a ceiling of 100 a team, 200 entries for
        // team 0 pass here and are refused in Run.
        if (const std::size_t n = root.ArraySize(); n > kMaxEntries)
            root.Fail("lists " + std::to_string(n) + " units; an army file may place at most " +
                      std::to_string(kMaxEntries) + " (" + std::to_string(ceiling.unitsPerTeam) +
                      " a team, the most a battle can carry)");
        for (const ContentReader& e : root.Elements(0, kMaxEntries)) {
            e.ExpectObject({"unit", "position", "team"});
            PlacedUnit u;
            // A coarse range, since the side is not known while reading. Run checks the id against
            // the unit types of the side that will field it.
            u.unit = e.Int("unit", 0, 1000);
            u.team = e.Int("team", 0, 1, 0);
            const auto p = e.FloatArray("position", 3, -100000.f, 100000.f);
            u.position = Vector3(p[0], p[1], p[2]);
            out.push_back(u);
        }
        return true;
    } catch (const ContentError& e) {
        // Content errors become a message and a false result; other exceptions pass through to the
        // caller.
        error = e.what();
        return false;
    }
}

bool BattleSimulator::Run(const SimulationSettings& s, SimulationResult& result, std::string& error) {
    const GameContent& content = GameSetup::content();
    const BattleChoice choice{.mode = s.mode, .side = s.side, .enemy = s.enemy, .mission = s.mission};
    if (!choice.Validate(content, "--", error)) return false;
    const BattleLimits::Ceiling ceiling =
        s.benchmarkCeiling ? BattleLimits::Benchmark() : BattleLimits::Game();
    const std::string ceilingNote = s.benchmarkCeiling ? " in a benchmark run" : "";
    if (s.points && (*s.points < 1 || *s.points > ceiling.pointsBudget)) {
        error = "--points must be from 1 to " + std::to_string(ceiling.pointsBudget) + ceilingNote +
                " (larger armies than that cannot fight in time)";
        return false;
    }
    // Written as a negated comparison so that a NaN limit is refused too; NaN would pass a plain
    // "<= 0" test.
    if (!(s.maxSeconds > 0.0) || s.maxSeconds > BattleLimits::kMaxBattleSeconds) {
        error = "--max-seconds must be above 0 and at most " +
                std::to_string(static_cast<int>(BattleLimits::kMaxBattleSeconds)) + " game seconds";
        return false;
    }
    if (s.army) {
        int perTeam[2] = {0, 0};
        for (const PlacedUnit& u : *s.army)
            if (u.team == 0 || u.team == 1) ++perTeam[u.team];
        for (int team = 0; team < 2; ++team)
            if (perTeam[team] > ceiling.unitsPerTeam) {
                error = "the army places " + std::to_string(perTeam[team]) + " units in team " +
                        std::to_string(team) + "; a team may field at most " +
                        std::to_string(ceiling.unitsPerTeam) + ceilingNote +
                        " (every unit looks for targets among all enemies, so the work of a frame grows "
                        "with the square of the units)";
                return false;
            }
        for (std::size_t i = 0; i < s.army->size(); ++i) {
            const PlacedUnit& u = (*s.army)[i];
            if (u.team != 0 && s.mode == GameType::Deafult) {
                error = "army entry " + std::to_string(i) + ": only team 0 is placed in a campaign battle";
                return false;
            }
            // Unit ids count within a side, so the same id can be valid for team 0 and unknown for
            // team 1.
            const int side = u.team == 0 ? s.side : s.enemy;
            const int types = static_cast<int>(content.sides[static_cast<std::size_t>(side)].units.size());
            if (u.unit < 0 || u.unit >= types) {
                error = "army entry " + std::to_string(i) + ": side " + std::to_string(side) +
                        " has no unit type " + std::to_string(u.unit);
                return false;
            }
        }
    }

    // Reset after the checks above, so refused settings leave the caller's earlier result
    // untouched.
    result = SimulationResult{};
    const auto setupStarted = std::chrono::steady_clock::now();
    engine::Random::InitState(s.seed);
    engine::Runtime rt;
    rt.setFrameSeconds(s.frameSeconds);
    // No screen and no pointer, as in the headless frame loop: the interface is never searched
    // for a pointer, and frames are stepped without drawing (nothing a battle decides is drawn,
    // as the window, which draws after several steps at a time, shows).
    rt.GetSystem<engine::InputSystem>().FeedDevicePresence(false, false);
    constexpr bool kDraw = false;
    if (s.withLooks) UnitLookRenderer::Enable();
    PlayerData* pd = GameSetup::Install();
    if (!pd) {
        error = "the profile store could not be created";
        return false;
    }
    choice.WriteTo(*pd);
    if (s.points) {
        // Both armies on this budget, the mission's own army size included.
        pd->pointsToBots = *s.points;
        for (Country& side : pd->countrys)
            for (LevelInfo& mission : side.levelsInfos) mission.enemyPoints = 0;
    }
    // Both bounds apply, so surplus entries are ignored and a short row changes just its first
    // levels: three values for a type with five upgrades leave the last two as the profile has
    // them.
    if (s.playerUpgrades) {
        auto& vehicles = pd->countrys[static_cast<std::size_t>(s.side)].possibleVehicles;
        for (std::size_t v = 0; v < vehicles.size() && v < s.playerUpgrades->size(); ++v)
            for (std::size_t p = 0; p < vehicles[v].upgrades.size() && p < (*s.playerUpgrades)[v].size(); ++p)
                vehicles[v].upgrades[p] = (*s.playerUpgrades)[v][p];
    }
    const long long expBefore = TotalExperience(*pd);

    // An army list, even an empty one, turns off the random player army of a campaign battle.
    BattleScene::options().isNeedRandomBots = s.mode == GameType::Deafult && !s.army;
    BattleScene::options().unitsPerTeam = ceiling.unitsPerTeam;
    BattleScene::options().seed = s.seed;
    engine::SceneManager::LoadScene(BattleScene::kName);
    // The options outlive this run, so the defaults go back at once. Otherwise the seed, unit cap
    // and bot flag would carry over into the next battle scene loaded.
    BattleScene::options() = BattleScene::Options{};
    GameController* gc = GameController::instance;
    if (!gc || !gc->botController || !gc->currentBattleField()) {
        error = "the battle scene did not set up";
        return false;
    }
    rt.Step(s.frameSeconds, kDraw);
    BotController* bc = gc->botController;
    // Must precede the placement, because PlaceLikeComputerArmy stops at this number.
    bc->maxUnitsPerTeam = ceiling.unitsPerTeam;

    if (s.mode == GameType::Deafult) {
        if (s.army) PlaceScripted(*s.army, 0);
        gc->StartBattle();
    } else {
        for (int team = 0; team < 2; ++team) {
            // The profile's selected side stands for the team being placed, so it switches to the
            // enemy's side for team 1 and is put back after the loop.
            pd->selectedCountry = team == 0 ? s.side : s.enemy;
            if (HasTeam(s.army, team))
                PlaceScripted(*s.army, team);
            else
                PlaceLikeComputerArmy(team, pd->selectedCountry, pd->pointsToBots);
            gc->GoToNextSandboxPoint();
        }
        pd->selectedCountry = s.side;
    }

    result.teams.resize(bc->teamsInfos.size());
    for (std::size_t t = 0; t < bc->teamsInfos.size(); ++t) {
        TeamResult& tr = result.teams[t];
        tr.side = t == 0 ? s.side : s.enemy;
        CountRoster(bc->teamsInfos[t], tr.startTanks, tr.startPlanes, tr.startArts);
        result.units += tr.startTanks + tr.startPlanes + tr.startArts;
    }

    const auto fightStarted = std::chrono::steady_clock::now();
    const double cpuStarted = ProcessCpuSeconds();
    result.setupSeconds = std::chrono::duration<double>(fightStarted - setupStarted).count();
    const double start = engine::Time::timeAsDouble();
    bool decided = false;
    // Runs on after the decision until the reward is paid, so the time limit applies to an
    // undecided fight alone. With a 0.02 s step and a 600 s limit it gives up at 599.99 s, which
    // is the 30000th frame.
    while (!gc->isResultPaid()) {
        // Half a step of slack: a float step summed many times falls a hair short of the limit.
        if (!decided && engine::Time::timeAsDouble() - start >= s.maxSeconds - 0.5 * s.frameSeconds) break;
        rt.Step(s.frameSeconds, kDraw);
        ++result.frames;
        // Taken once, on the first frame that reports the end, so the closing delay counts in
        // simulatedSeconds but not in seconds.
        if (!decided && gc->isGameEnd) {
            decided = true;
            result.seconds = engine::Time::timeAsDouble() - start;
        }
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - fightStarted).count();
    result.cpuSeconds = ProcessCpuSeconds() - cpuStarted;
    result.simulatedSeconds = engine::Time::timeAsDouble() - start;
    if (decided) {
        result.winner = bc->firstLosingTeam == 0 ? 1 : 0;
    } else {
        result.seconds = engine::Time::timeAsDouble() - start;
    }

    for (std::size_t t = 0; t < bc->teamsInfos.size(); ++t) {
        TeamResult& tr = result.teams[t];
        const TeamInfo& team = bc->teamsInfos[t];
        CountRoster(team, tr.aliveTanks, tr.alivePlanes, tr.aliveArts);
        tr.shots = team.shots;
        tr.hits = team.hits;
        tr.damage = team.damageDealt;
    }
    result.unitStats = bc->battleStats.Units(engine::Time::timeAsDouble());
    result.reward = decided ? gc->reward : 0;
    // The difference of totals stays right across a level-up. If level 1 costs 100, going from 90
    // at level 1 to 20 at level 2 is 120 - 90 = 30, where the bare playerExp values would give
    // -70.
    result.exp = static_cast<int>(TotalExperience(*pd) - expBefore);
    result.coins = pd->gold();
    result.level = pd->playerLevel;
    result.experience = pd->playerExp;
    result.wins = pd->countWins;
    result.losses = pd->countLose;
    // Leaving the game saves the profile, as quitting does.
    rt.NotifyApplicationQuit();
    // Saving follows the quit notification so that what is written to the settings during it is
    // saved as well.
    engine::Settings::Save();
    return true;
}

}  // namespace toyfront
