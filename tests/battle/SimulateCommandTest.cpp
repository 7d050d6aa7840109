// `toyfront simulate`: its arguments, its JSON result, its profile handling and bad content.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SimulateCommand.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

using engine::test::TempDir;

// What one run of the command leaves behind: its return status and the full text of both output
// streams.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the command inside the test process. The list is taken by value because the program and
// command names are put in front of it, and argv points into its strings, so the list must not
// change once argv is filled.
Outcome Simulate(std::vector<std::string> args) {
    args.insert(args.begin(), {"toyfront", "simulate"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = toyfront::RunSimulateCommand(static_cast<int>(argv.size()), argv.data());
    // Reading a captured stream also ends its capture, so this has to follow the command; each
    // later call starts its own capture.
    Outcome o{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return o;
}

// A short campaign: a few units a side.
const std::vector<std::string> kShort = {"--points", "250", "--seed", "3", "--json"};

// Works on its own copy of the first list, so the shared kShort stays the same for the tests that
// follow.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(SimulateCommandTest, AWrongArgumentGetsOneLineAndStatusTwo) {
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    // Values are checked in two stages. Side 5 passes the general index range of 0 to 9 and is
    // refused only against the loaded content, whose sides run from 0 to 2; side x already fails
    // the first stage.
    const Row rows[] = {
        {{"--fight"}, "unknown option '--fight'"},
        {{"--side"}, "option --side needs a value"},
        {{"--side", "x"}, "--side must be a side index from 0 to 9, not 'x'"},
        {{"--mode", "war"}, "--mode must be campaign or sandbox, not 'war'"},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--points", "0"}, "--points must be from 1 to 10000 (larger armies cannot fight in time), not '0'"},
        {{"--points", "100000000"},
         "--points must be from 1 to 10000 (larger armies cannot fight in time), not '100000000'"},
        {{"--max-seconds", "0"},
         "--max-seconds must be a number of game seconds above 0 and at most 3600, not '0'"},
        {{"--max-seconds", "1e9"},
         "--max-seconds must be a number of game seconds above 0 and at most 3600, not '1e9'"},
        {{"--json=yes"}, "option --json takes no value"},
        {{"--side", "5"}, "--side must be from 0 to 2"},
        {{"--mission", "60"}, "--mission must be from 0 to 59"},
        {{"--side", "1", "--enemy", "1"}, "--enemy must differ from --side in a campaign battle"},
        {{"--player-army", "/nonexistent/army.json"},
         "--player-army: /nonexistent/army.json: $: file not found"},
    };
    for (const Row& r : rows) {
        const Outcome o = Simulate(r.args);
        EXPECT_EQ(o.status, 2) << r.message;
        // Compares the whole stream, so a second line or a missing newline fails as well. Standard
        // output must stay empty, so that a reader of the JSON gets no partial result.
        EXPECT_EQ(o.err, "toyfront simulate: " + r.message + "\n");
        EXPECT_EQ(o.out, "");
    }
}

TEST(SimulateCommandTest, JsonOutputHasTheResultAndRepeatsByteForByte) {
    const Outcome a = Simulate(kShort);
    ASSERT_EQ(a.status, 0) << a.err;
    // Parses everything on standard output, so any stray text around the JSON makes this throw and
    // fails the test.
    const json j = json::parse(a.out);
    // An ASSERT, because the winner is used further down to index the losing team as 1 - winner,
    // which a null could not do.
    ASSERT_TRUE(j["winner"].is_number_integer());
    EXPECT_GT(j["seconds"].get<double>(), 0.0);
    ASSERT_EQ(j["teams"].size(), 2u);
    for (const auto& t : j["teams"]) {
        for (const char* kind : {"tank", "plane", "artillery"}) {
            EXPECT_TRUE(t["units_start"].contains(kind));
            EXPECT_LE(t["units_alive"][kind].get<int>(), t["units_start"][kind].get<int>());
        }
        EXPECT_GE(t["shots"].get<int>(), t["hits"].get<int>());
        EXPECT_GE(t["damage"].get<double>(), 0.0);
    }
    const int winner = j["winner"];
    // Only ground units decide a battle, so nothing is said about the loser's planes: the battle
    // pinned in BattleDigestTest ends with team 1 at 0/3 tanks and 1/1 planes.
    EXPECT_EQ(j["teams"][1 - winner]["units_alive"]["tank"], 0) << "the loser has no ground unit left";
    EXPECT_EQ(j["profile"]["coins"], j["reward"]) << "a fresh profile holds just this battle's reward";
    EXPECT_EQ(j["profile"]["wins"].get<int>() + j["profile"]["losses"].get<int>(), 1);
    // Wall time differs from run to run, so it must stay out of the normal output or the
    // byte-for-byte comparison below could not hold.
    EXPECT_FALSE(j.contains("wall_seconds"));
    EXPECT_EQ(Simulate(kShort).out, a.out);
}

TEST(SimulateCommandTest, BenchAddsItsMeasurements) {
    const Outcome o = Simulate(With(kShort, {"--bench", "--max-seconds", "3"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = json::parse(o.out);
    EXPECT_TRUE(j["winner"].is_null()) << "three seconds decide nothing";
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 3.0);
    EXPECT_EQ(j["reward"], 0);
    for (const char* key :
         {"units", "frames", "wall_seconds", "realtime_factor", "cpu_seconds", "peak_rss_kb"})
        EXPECT_TRUE(j.contains(key)) << key;
    // 3 s of game time in steps of 0.02 s make 150 frames, which shows that the run went right up
    // to its time limit.
    EXPECT_EQ(j["frames"], 150) << "one 20 ms step a frame";
}

TEST(SimulateCommandTest, ADataDirKeepsTheProfileAndWithoutOneNothingIsWritten) {
    TempDir home, data;
    const char* oldHome = getenv("HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    // Placed inside the temporary home, so the one emptiness check below covers both places a
    // profile could go.
    setenv("XDG_DATA_HOME", (home.path() / "xdg").c_str(), 1);
    ASSERT_EQ(Simulate(kShort).status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "the player's own save is never touched";

    // Both runs use the same arguments and seed, so what differs in the second profile comes from
    // what the first run saved in the directory.
    const Outcome first = Simulate(With(kShort, {"--data-dir", data.path().string()}));
    const Outcome second = Simulate(With(kShort, {"--data-dir", data.path().string()}));
    ASSERT_EQ(second.status, 0) << second.err;
    const json a = json::parse(first.out), b = json::parse(second.out);
    EXPECT_EQ(b["profile"]["coins"].get<int>(), a["profile"]["coins"].get<int>() + b["reward"].get<int>());
    EXPECT_EQ(b["profile"]["wins"].get<int>() + b["profile"]["losses"].get<int>(), 2);
    // Reads the saved profile back without going through the command. The default of -1 tells a
    // missing key from a stored zero.
    auto store = engine::SettingsStore::OpenFile(data.path());
    EXPECT_EQ(store->GetInt("money", -1), b["profile"]["coins"].get<int>());
    EXPECT_EQ(store->GetInt("countrys0battlesCount", -1), 2);
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
}

TEST(SimulateCommandTest, AScriptedArmyIsPlacedAsListed) {
    TempDir dir;
    const auto file = dir.path() / "army.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the command reads it. Units 1, 1 and 6 count as tanks and unit 8 as artillery, hence
    // 3 and 1.
    std::ofstream(file) << R"([{"unit": 1, "position": [-10, 0, -50]}, {"unit": 1, "position": [-5, 0, -50]},
                              {"unit": 6, "position": [0, 0, -55]}, {"unit": 8, "position": [5, 0, -55]}])";
    // One second is enough, since only the starting counts are checked.
    const Outcome o = Simulate(With(kShort, {"--player-army", file.string(), "--max-seconds", "1"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = json::parse(o.out);
    EXPECT_EQ(j["teams"][0]["units_start"]["tank"], 3);  // two riflemen and a light tank
    EXPECT_EQ(j["teams"][0]["units_start"]["artillery"], 1);

    // Overwrites the same file with a position of two numbers. The error must name the option, the
    // file and the path to the element, and return status 2 like any other wrong argument.
    std::ofstream(file) << R"([{"unit": 1, "position": [0, 0]}])";
    const Outcome bad = Simulate({"--player-army", file.string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "toyfront simulate: --player-army: " + file.string() +
                           ": $[0].position: expected 3 elements, got 2\n");
}

TEST(SimulateCommandTest, ASandboxBattlePlacesBothSidesAndCountsThePairing) {
    TempDir data;
    const Outcome o = Simulate({"--mode", "sandbox", "--side", "2", "--enemy", "0", "--points", "250",
                                "--seed", "5", "--json", "--data-dir", data.path().string()});
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = json::parse(o.out);
    EXPECT_TRUE(j["winner"].is_number_integer());
    EXPECT_EQ(j["reward"], 100);
    // The reward is paid, but a sandbox battle leaves the campaign's win count at zero even though
    // there is a winner.
    EXPECT_EQ(j["profile"]["wins"], 0);
    for (int t = 0; t < 2; ++t) {
        const auto& s = j["teams"][t]["units_start"];
        EXPECT_GT(s["tank"].get<int>() + s["plane"].get<int>() + s["artillery"].get<int>(), 0);
    }
    auto store = engine::SettingsStore::OpenFile(data.path());
    // The pairing is stored once under each side with the other as suffix: 2 against 0 and 0
    // against 2. A missing key would read as 0 and fail.
    EXPECT_EQ(store->GetInt("countrys2SandBoxBattleCount0", 0), 1);
    EXPECT_EQ(store->GetInt("countrys0SandBoxBattleCount2", 0), 1);
}

TEST(SimulateCommandTest, BadContentStopsWithTheFileThePathAndTheProblem) {
    TempDir dir;
    // The other two files are copied unchanged, so the one-sided sides.json is the only thing that
    // can stop the run. Bad content returns 1, where a wrong argument returns 2.
    for (const char* f : {"game.json", "missions.json"})
        std::filesystem::copy_file(std::filesystem::path(TOYFRONT_CONTENT_DIR) / f, dir.path() / f);
    std::ofstream(dir.path() / "sides.json") << R"({"sides": [{"name": "Lonely", "units": []}]})";
    const Outcome o = Simulate({"--content-dir", dir.path().string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "toyfront simulate: bad content: " + (dir.path() / "sides.json").string() +
                         ": $.sides: expected 2 to 10 elements, got 1\n");
    EXPECT_EQ(o.out, "");
    // The shipped content is there again for the next run.
    EXPECT_EQ(Simulate(With(kShort, {"--max-seconds", "1"})).status, 0);
}

}  // namespace
