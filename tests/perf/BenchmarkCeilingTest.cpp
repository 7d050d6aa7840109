// The caps on units and points hold for players and plain `simulate`; only a benchmark run gets
// past them, up to its own ceiling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimulateCommand.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/profile/BattleLimits.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"
#include "tests/support/TempDir.h"

using namespace toyfront;

namespace {

// Runs the simulate command and the battle simulator inside the test process with sizes past a
// limit, and checks which limit answers and in what words. Simulate goes through the command line
// and captures what is printed, while RunBattle hands settings straight to BattleSimulator, where
// benchmarkCeiling picks the limit in force. Army files enter a third way, through ReadArmyFile,
// which takes its limits as an argument. The suite loads the game content once before its first
// case.
struct Outcome {
    int status;
    std::string out, err;
};

// Takes the arguments by value because argv points into these very strings. The two leading words
// go in before any pointer is taken, since an insert may move the strings.
Outcome Simulate(std::vector<std::string> args) {
    args.insert(args.begin(), {"toyfront", "simulate"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunSimulateCommand(static_cast<int>(argv.size()), argv.data());
    // Reading the captured text also ends the capture, so it comes after the command has returned,
    // and the next call can start a fresh one.
    return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// Fights one battle on settings held in memory. The return value tells whether the battle was
// accepted; the result and the error text come back through r and error.
bool RunBattle(const SimulationSettings& s, SimulationResult& r, std::string& error) {
    auto store = engine::SettingsStore::InMemory();
    engine::Settings::Use(store.get());
    const bool ok = BattleSimulator::Run(s, r, error);
    // The store dies when this function returns, so Settings has to let go of it first, on refused
    // battles too.
    engine::Settings::Use(nullptr);
    return ok;
}

class BenchmarkCeilingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }
};

TEST_F(BenchmarkCeilingTest, PointsPastACeilingAreRefusedWithStatusTwo) {
    struct Row {
        const char* why;
        std::vector<std::string> args;
        std::string message;
    };
    // Each number is one past its limit: 10001 against 10000, 400001 against 400000. The second
    // and third rows swap the order of the options, so the limit cannot be settled while --points
    // is being read.
    const Row rows[] = {
        {"a player's run keeps the game's cap, whatever comes after --points",
         {"--points", "10001", "--json"},
         "--points must be from 1 to 10000 (larger armies cannot fight in time), not '10001'"},
        {"the benchmark ceiling holds too, with --bench before --points",
         {"--bench", "--points", "400001"},
         "--points must be from 1 to 400000 in a benchmark run (larger armies cannot fight in time), not "
         "'400001'"},
        {"and with --bench after it",
         {"--points=400001", "--bench"},
         "--points must be from 1 to 400000 in a benchmark run (larger armies cannot fight in time), not "
         "'400001'"},
        {"an empty value is no number",
         {"--points=", "--bench"},
         "--points must be from 1 to 400000 in a benchmark run (larger armies cannot fight in time), not ''"},
    };
    for (const Row& r : rows) {
        const Outcome o = Simulate(r.args);
        EXPECT_EQ(o.status, 2) << r.why;
        // The whole of stderr is compared, so a refusal is this single line and quotes the value
        // as it was typed.
        EXPECT_EQ(o.err, "toyfront simulate: " + r.message + "\n") << r.why;
        EXPECT_EQ(o.out, "") << r.why;
    }
}

TEST_F(BenchmarkCeilingTest, ABenchmarkRunFieldsMoreUnitsThanAPlayerMay) {
    // Cheap enough for more than the game's cap of units in each team.
    const int points = 300 * 78;
    // The points come to 300 * 78 = 23400, past the 10000 of a player and well below the 400000 of
    // a benchmark.
    SimulationSettings s;
    s.mode = GameType::Sandbox;
    s.seed = 2;
    s.points = points;
    // Only the numbers at the start are looked at, so a fifth of a second of battle is enough.
    s.maxSeconds = 0.2;
    SimulationResult r;
    std::string error;
    EXPECT_FALSE(RunBattle(s, r, error)) << "a player's battle is refused past the points cap";

    // Nothing else in the settings changes, so the flag alone turns the refusal into a battle.
    s.benchmarkCeiling = true;
    ASSERT_TRUE(RunBattle(s, r, error)) << error;
    ASSERT_EQ(r.teams.size(), 2u);
    for (const TeamResult& t : r.teams)
        EXPECT_GT(t.startTanks + t.startPlanes + t.startArts, BattleLimits::kMaxUnitsPerTeam)
            << "the spawner's cap is lifted with the points cap";
}

TEST_F(BenchmarkCeilingTest, AnArmyListIsCappedByTheCeilingInForce) {
    // Team 1, unit 0. Every copy below is on the same team, so it is the limit for one team that
    // is passed.
    const PlacedUnit one{1, 0, engine::Vector3(0.f, 0.f, 30.f)};
    SimulationSettings s;
    s.mode = GameType::Sandbox;
    s.maxSeconds = 0.1;
    // 200 + 1 = 201 copies. They may share one position, as the list is refused for its length.
    s.army = std::vector<PlacedUnit>(BattleLimits::kMaxUnitsPerTeam + 1, one);
    SimulationResult r;
    std::string error;
    EXPECT_FALSE(RunBattle(s, r, error));
    // The text is matched up to the bracket, which also rules out the benchmark wording, where
    // more words stand before it.
    EXPECT_NE(error.find("a team may field at most 200 ("), std::string::npos) << error;

    s.benchmarkCeiling = true;
    s.army = std::vector<PlacedUnit>(BattleLimits::kBenchmarkUnitsPerTeam + 1, one);
    EXPECT_FALSE(RunBattle(s, r, error));
    EXPECT_NE(error.find("a team may field at most 5000 in a benchmark run ("), std::string::npos) << error;
}

TEST_F(BenchmarkCeilingTest, AnArmyFileOfABenchmarkMayListTwoBenchmarkTeams) {
    engine::test::TempDir dir;
    const std::string file = (dir.path() / "army.json").string();
    {
        std::string text = "[";
        // 2 * 200 + 1 = 401 entries with the teams alternating, so team 0 gets 201 and team 1 gets
        // 200.
        for (int i = 0; i < 2 * BattleLimits::kMaxUnitsPerTeam + 1; ++i)
            text += std::string(i ? "," : "") + R"({"unit": 0, "position": [0, 0, 0], "team": )" +
                    std::to_string(i % 2) + "}";
        text += "]";
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        // Closing flushes the text to disk; the reads below open the file by its name.
        std::fclose(f);
    }
    std::vector<PlacedUnit> army;
    std::string error;
    // With no limits passed, the ones for players apply, and 401 is one more than the 400 they
    // allow.
    EXPECT_FALSE(BattleSimulator::ReadArmyFile(file, army, error)) << "a player's file keeps the cap";
    EXPECT_NE(error.find("an army file may place at most 400 (200 a team"), std::string::npos) << error;
    ASSERT_TRUE(BattleSimulator::ReadArmyFile(file, army, error, BattleLimits::Benchmark())) << error;
    EXPECT_EQ(army.size(), static_cast<std::size_t>(2 * BattleLimits::kMaxUnitsPerTeam + 1));
}

}  // namespace
