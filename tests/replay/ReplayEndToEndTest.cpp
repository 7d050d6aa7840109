// A battle the game fights with uneven frame times, as a window paces them, is recorded and
// fought again by `toyfront simulate --replay` to the same result, byte for byte; a replay of
// changed content, a damaged one and one whose result was altered are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FixedStepPacer.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/scenes/BattleChoice.h"
#include "game/scenes/BattleRecorder.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleStart.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/ReplayFile.h"
#include "game/scenes/ReplayRunner.h"
#include "tests/support/TempDir.h"

using namespace toyfront;
using engine::test::TempDir;
namespace fs = std::filesystem;

namespace {

// The status stays -1 unless the command started and exited by itself, so a failed start or a
// death by signal can't be mistaken for exit code 0, 1 or 2, which the tests expect.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the built program through the shell with args pasted in unquoted, so arguments and paths
// must hold no spaces or shell characters. Standard output comes back over the pipe and standard
// error through stderr.txt in dir, which each call overwrites; dir must already exist.
Outcome Execute(const std::string& args, const fs::path& dir) {
    const fs::path errFile = dir / "stderr.txt";
    const std::string command = std::string(TOYFRONT_EXE) + " " + args + " 2>" + errFile.string();
    Outcome r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // pclose waits for the program to end, so stderr.txt is complete when it is read below. The
    // raw value is a wait status, not the exit code, and has to be unpacked first.
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

// Binary mode keeps the bytes as given, and truncation lets a test reuse one file name for several
// cases. The stream closes on return, so a program started afterwards reads the whole text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One recorded battle for the whole suite: fought once, it takes a while.
class ReplayEndToEndTest : public ::testing::Test {
protected:
    // A failed ASSERT only leaves this function. If that happens before the path is set, replay
    // stays null, which is why the tests check it first.
    static void SetUpTestSuite() {
        dir = new TempDir("replay-e2e");
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
        // The game's own battle with its --autoplace start, paced as a window paces it: frames
        // of uneven real length (4 to 70 ms) turned into 20 ms steps.
        ReplayFile recorded;
        {
            // Settings gets a bare pointer, so the store is declared outside the runtime's block:
            // it outlives the runtime and is detached below before it is destroyed.
            auto store = engine::SettingsStore::InMemory();
            engine::Settings::Use(store.get());
            // This seed and the fixed start of lcg below give the same random draws and the same
            // frame lengths in each run of the suite.
            engine::Random::InitState(11);
            {
                engine::Runtime rt;
                // Must equal the pacer's step length below, 20 ms.
                rt.setFrameSeconds(0.02f);
                ASSERT_TRUE(ReplayRunner::PrepareRuntime(error)) << error;
                const BattleChoice choice{
                    .mode = GameType::Sandbox, .side = 0, .enemy = 2, .mission = 0, .autoPlace = true};
                ASSERT_TRUE(BattleStart::Choose(choice, error)) << error;
                // The test takes the record from memory and writes it itself, to a path in its own
                // directory.
                BattleRecorder::Current().writeFiles = false;
                engine::SceneManager::LoadScene(BattleScene::kName);
                engine::FixedStepPacer pacer(0.02f, 5);
                std::uint32_t lcg = 99;
                // The cap of 9000 steps, 180 seconds at 20 ms each, ends a battle that is never
                // decided; the check for an empty result below then fails instead of the loop
                // running on.
                while (!BattleRecorder::Current().decided() && BattleRecorder::Current().step() < 9000) {
                    // The product wraps at 32 bits, as unsigned arithmetic does. The shift leaves
                    // 24 bits, and dividing by 2^24 gives a fraction from 0 to just under 1, so
                    // frames last from 4 to just under 70 ms. With less than 20 ms carried over,
                    // that is at most four steps, below the pacer's limit of five.
                    lcg = lcg * 1664525u + 1013904223u;
                    pacer.Advance(rt, 0.004 + 0.066 * static_cast<double>(lcg >> 8) / double(1u << 24));
                }
                // The game goes on after the decision (result panels, a slowed or paused
                // clock); none of it may reach the record.
                engine::Time::setTimeScale(0.5f);
                // Each 0.1 s frame is worth about five more steps, one frame at half speed and one
                // at normal speed. The record is taken only after both, so anything they added to
                // it would end up in the replay the tests use.
                pacer.Advance(rt, 0.1);
                engine::Time::setTimeScale(1.f);
                pacer.Advance(rt, 0.1);
                // Copied out to a variable of the outer scope, because the runtime is gone by the
                // time the file is written.
                recorded = BattleRecorder::Current().record();
                rt.NotifyApplicationQuit();
            }
            engine::Settings::Use(nullptr);
        }
        ASSERT_FALSE(recorded.result.empty()) << "the battle was decided";
        replay = new fs::path(dir->path() / "battle.json");
        ASSERT_TRUE(recorded.WriteFile(replay->string(), error)) << error;
    }
    static void TearDownTestSuite() {
        delete replay;
        replay = nullptr;
        delete dir;
        dir = nullptr;
    }
    // Static because googletest builds a new fixture object for each test, while the recorded
    // battle has to last for the whole suite.
    static TempDir* dir;
    static fs::path* replay;
};
TempDir* ReplayEndToEndTest::dir = nullptr;
fs::path* ReplayEndToEndTest::replay = nullptr;

TEST_F(ReplayEndToEndTest, TheSimulatorFightsTheRecordedBattleToTheRecordedResultByteForByte) {
    ASSERT_NE(replay, nullptr);
    ReplayFile file;
    std::string error;
    ASSERT_TRUE(ReplayFile::ReadFile(replay->string(), file, error)) << error;
    ASSERT_FALSE(file.result.empty()) << "the battle was decided within the run";
    EXPECT_GT(file.commands.size(), 2u) << "the placements and the start are recorded";
    // The result carries every unit's own statistics, one row a unit that took the field, so
    // the comparison below holds unit for unit.
    const nlohmann::json result = nlohmann::json::parse(file.result);
    ASSERT_TRUE(result.contains("units")) << file.result;
    // The starting counts of all teams and kinds are summed and must match the number of unit
    // rows, so a unit left out or listed twice fails. At least one shot is required, since a
    // battle without fighting would make the comparison weak.
    int started = 0, shots = 0;
    for (const auto& team : result["teams"])
        for (const auto& kind : team["units_start"]) started += kind.get<int>();
    for (const auto& u : result["units"]) {
        for (const char* field : {"team", "type", "alive", "kills", "damage_dealt", "damage_taken", "shots",
                                  "hits", "distance", "seconds_alive"})
            EXPECT_TRUE(u.contains(field)) << field << " in " << u.dump();
        shots += u.value("shots", 0);
    }
    EXPECT_EQ(static_cast<int>(result["units"].size()), started);
    EXPECT_GT(shots, 0);
    const Outcome sim = Execute("simulate --replay " + replay->string() + " --json", dir->path());
    EXPECT_EQ(sim.status, 0) << sim.err;
    // Standard output must be the recorded text and one line end, nothing else: even a stray log
    // line there fails the test.
    EXPECT_EQ(sim.out, file.result + "\n");
}

TEST_F(ReplayEndToEndTest, AnAlteredResultIsCaughtAsADifferentBattle) {
    ASSERT_NE(replay, nullptr);
    // The reward, and one unit's own distance travelled (the team totals stay as they were).
    for (const char* field : {"\"reward\": ", "\"distance\": "}) {
        SCOPED_TRACE(field);
        std::string text = ReadText(*replay);
        const auto at = text.find(field);
        ASSERT_NE(at, std::string::npos);
        // Putting a digit in front of the number keeps the file readable, so the replay is fought
        // and only the comparison at its end can fail. That gives exit code 1, while the replays
        // refused in the tests below give 2.
        text.insert(at + std::string(field).size(), "1");  // 0 becomes 10, 180 becomes 1180
        const fs::path altered = dir->path() / "altered.json";
        WriteText(altered, text);
        const Outcome sim = Execute("simulate --replay " + altered.string() + " --json", dir->path());
        EXPECT_EQ(sim.status, 1);
        EXPECT_NE(sim.err.find("another result than recorded"), std::string::npos) << sim.err;
    }
}

TEST_F(ReplayEndToEndTest, AReplayOfChangedContentIsRefused) {
    ASSERT_NE(replay, nullptr);
    // The change is made to a copy, so the content the other tests use stays as it is. fs::copy
    // without an overwrite option fails on files that already exist, so no other test may use this
    // directory name.
    const fs::path content = dir->path() / "content";
    fs::copy(TOYFRONT_CONTENT_DIR, content, fs::copy_options::recursive);
    // One more blank line: the numbers are the same, but nobody can tell a replay that.
    WriteText(content / "sides.json", ReadText(content / "sides.json") + "\n");
    const Outcome sim =
        Execute("simulate --replay " + replay->string() + " --content-dir " + content.string(), dir->path());
    EXPECT_EQ(sim.status, 2);
    EXPECT_NE(sim.err.find("recorded with other content"), std::string::npos) << sim.err;
}

TEST_F(ReplayEndToEndTest, ADamagedReplayGivesOneLineAndExitTwo) {
    ASSERT_NE(replay, nullptr);
    const std::string text = ReadText(*replay);
    struct Case {
        const char* why;
        std::string text;
    };
    const Case cases[] = {
        {"cut in half", text.substr(0, text.size() / 2)},
        {"a byte flipped in a step",
         [&] {
             std::string s = text;
             // The 8 is the length of the searched text, quotes, colon and space included, so the
             // first digit of the first step number is hit: 3 would become x, and 12 would become
             // x2. A bare x is not valid JSON.
             s[s.find("\"step\": ") + 8] = 'x';
             return s;
         }()},
        {"zeros", std::string(300, '\0')},
    };
    for (const Case& c : cases) {
        const fs::path damaged = dir->path() / "damaged.json";
        WriteText(damaged, c.text);
        // Both commands that read a replay have to refuse it in the same way: exit code 2 and a
        // single line on standard error with the file's path in it.
        for (const std::string command : {"simulate --replay ", "replay --headless --screenshot x.png "}) {
            const Outcome r = Execute(command + damaged.string(), dir->path());
            EXPECT_EQ(r.status, 2) << c.why << ": " << command;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.why << ": " << r.err;
            EXPECT_NE(r.err.find(damaged.string()), std::string::npos) << c.why << ": names the file";
        }
    }
}

TEST_F(ReplayEndToEndTest, TheViewersLanguageIsEnglishOrChinese) {
    ASSERT_NE(replay, nullptr);
    const struct {
        const char* options;
        int status;
        const char* says;
    } rows[] = {
        {"--lang fr", 2, "--lang wants en or zh, not 'fr'"},
        {"--lang", 2, "option --lang needs a value"},
        {"--lang zh --headless --seek 1 --screenshot zh.png", 0, ""},
    };
    for (const auto& r : rows) {
        // The options come last on the command line, so the row with a bare --lang really has no
        // value after it.
        const Outcome o = Execute("replay " + replay->string() + " " + r.options, dir->path());
        EXPECT_EQ(o.status, r.status) << r.options << ": " << o.err;
        EXPECT_NE(o.err.find(r.says), std::string::npos) << r.options << ": " << o.err;
    }
}

}  // namespace
