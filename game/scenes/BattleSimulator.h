#pragma once
// One battle run headless on the deterministic clock, from the scene load to the paid reward
// (or a time limit), with the player's placement played by the simulator: an army placed like a
// computer army, or a list of unit types and positions. Used by `toyfront simulate`, the tests
// and the benchmarks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/profile/BattleLimits.h"
#include "game/battle/UnitStats.h"
#include "game/profile/GameType.h"

namespace toyfront {

// One placed unit of a scripted army.
struct PlacedUnit {
    int team = 0;  // 0, or 1 in a sandbox battle
    int unit = 0;  // unit type id of the side placed for that team
    engine::Vector3 position;
};

struct SimulationSettings {
    GameType mode = GameType::Deafult;
    int side = 0;
    int enemy = 1;
    int mission = 0;
    std::uint64_t seed = 0;
    // Empty: every team the player places is placed like a computer army.
    std::optional<std::vector<PlacedUnit>> army;
    std::optional<int> points;  // both armies' budget, instead of pointsToBots and the mission's
    // The player's upgrade levels of every unit type of the player's side (team 0), one per
    // parameter; empty keeps the profile's own (a fresh profile has none).
    std::optional<std::vector<std::vector<int>>> playerUpgrades;
    double maxSeconds = 600.0;  // game seconds of fighting before giving up
    // The battle's fixed step, the same as the window's and a headless run's: one physics step a
    // frame, and reload waits met to the step rather than rounded up to a longer frame.
    float frameSeconds = 0.02f;
    // Builds every unit with its looks (models, animators, effects) as a window does, without
    // drawing: a drawn battle must play exactly like this headless one.
    bool withLooks = false;
    // Lifts the caps on units and points to the benchmark ceiling (BattleLimits::Benchmark), for
    // measuring how the simulation scales; the game never sets it.
    bool benchmarkCeiling = false;
};

struct TeamResult {
    int side = 0;
    int startTanks = 0, startPlanes = 0, startArts = 0;
    int aliveTanks = 0, alivePlanes = 0, aliveArts = 0;
    int shots = 0, hits = 0;
    double damage = 0.0;
};

struct SimulationResult {
    std::optional<int> winner;  // team id; none when the time limit passed undecided
    double seconds = 0.0;       // game seconds from the battle start to the decision (or the limit)
    std::vector<TeamResult> teams;
    int reward = 0;
    int exp = 0;
    int coins = 0, level = 0, experience = 0, wins = 0, losses = 0;
    // What each unit did, in the order the units were created.
    std::vector<UnitStats> unitStats;
    // Measurements (not part of the deterministic result).
    int units = 0;
    long long frames = 0;
    double simulatedSeconds = 0.0;  // game seconds the fight loop ran (including the closing delay)
    double wallSeconds = 0.0;       // the fight, from the battle start to the end of the run
    // Processor time of the fight on this thread: on a busy machine it tells the cost of the
    // simulation apart from the time the process waited for a core.
    double cpuSeconds = 0.0;
    double setupSeconds = 0.0;  // scene load and placement
};

class BattleSimulator {
public:
    // Runs the battle in a runtime of its own. The content must be loaded (GameSetup) and a
    // settings store in use. False with a one-line error for settings the content cannot serve.
    static bool Run(const SimulationSettings& settings, SimulationResult& result, std::string& error);

    // Reads a player army file: a JSON list of {"unit": id, "position": [x, y, z]} with an optional
    // "team" (0 or 1, sandbox), two full teams of the ceiling at most. False with
    // "<file>: <JSON path>: <problem>".
    static bool ReadArmyFile(const std::string& path, std::vector<PlacedUnit>& out, std::string& error,
                             BattleLimits::Ceiling ceiling = BattleLimits::Game());

    // The auto placement of one team in its zone, like a computer army within the budget and
    // the spawner's cap on units.
    static void PlaceLikeComputerArmy(int team, int side, int budget);
};

}  // namespace toyfront
