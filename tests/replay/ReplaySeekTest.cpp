// A seek fights the battle again from the start without drawing; it must reach the very state
// that playing to the same moment, drawing every step, reaches. And a seek backwards in the same
// runtime (the window's) starts over and reaches it too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/store/Settings.h"
#include "game/battle/Bot.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/ReplayFile.h"
#include "game/scenes/ReplayRunner.h"
#include "game/scenes/ReplaySnapshots.h"

using namespace toyfront;

namespace {

// Every unit's name, position and wreck state, in a fixed order: what a screenshot would show.
std::string Units() {
    std::vector<std::string> lines;
    for (Bot* b : engine::Object::FindObjectsOfType<Bot>(true)) {
        const engine::Vector3 p = b->transform()->position();
        // The buffer bounds each line: snprintf cuts text beyond 159 characters instead of writing
        // past the end. Positions are compared as six-decimal text, so a drift smaller than that
        // can go unnoticed.
        char line[160];
        std::snprintf(line, sizeof line, "%s team %d at %.6f %.6f %.6f%s", b->gameObject()->name().c_str(),
                      b->teamId, p.x, p.y, p.z, b->isDestroyed() ? " wreck" : "");
        lines.emplace_back(line);
    }
    // Sorting the finished lines removes any dependence on the order in which the objects are
    // found, so two separate runtimes compare equal when the same units stand in the same places.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Each call builds an equal record from fixed seeds, so a test can fight it several times or
// change one field of its own copy. The content digest is taken here, which is why the suite loads
// the content before any test runs.
ReplayFile SandboxBattle() {
    ReplayFile f;
    f.content = GameSetup::contentDigest();
    f.seed = 5;
    f.random = {11u, 22u, 33u, 44u, 55u, 66u, 77u, 88u};
    f.sandbox = true;
    f.side = 0;
    f.enemy = 2;
    auto command = [](long long step, ReplayCommandKind kind, int team = 0, int unit = 0) {
        ReplayCommand c;
        c.step = step;
        c.kind = kind;
        c.team = team;
        c.unit = unit;
        return c;
    };
    // All four commands share step 2, so their order in this list is what puts both sides'
    // placements ahead of the two sandbox steps. Command steps must not decrease and must lie
    // between 1 and endStep.
    f.commands = {command(2, ReplayCommandKind::AutoPlace, 0, 0),
                  command(2, ReplayCommandKind::AutoPlace, 1, 2), command(2, ReplayCommandKind::SandboxStep),
                  command(2, ReplayCommandKind::SandboxStep)};
    // The end lies well past step 1200, the furthest moment these tests play to.
    f.endStep = 3000;
    return f;
}

class ReplaySeekTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }
};

TEST_F(ReplaySeekTest, SeekingReachesWhatPlayingStepByStepReaches) {
    const ReplayFile file = SandboxBattle();
    constexpr long long kTarget = 750;  // 15 s of 20 ms steps: well into the fight
    // The results live outside the two blocks so that each runner and runtime is destroyed before
    // the next pair is built, and nothing of the first fight can leak into the second.
    std::string seeked, played;
    {
        ReplayRunner runner;
        engine::Runtime rt;
        std::string error;
        ASSERT_TRUE(runner.Load(file, error)) << error;
        // Both halves pass the same last argument. What differs is one call covering 750 steps
        // here against 750 calls of one step each below.
        runner.StepTo(rt, kTarget, true);
        EXPECT_EQ(runner.step(), kTarget);
        seeked = Units();
    }
    {
        ReplayRunner runner;
        engine::Runtime rt;
        std::string error;
        ASSERT_TRUE(runner.Load(file, error)) << error;
        for (long long s = 1; s <= kTarget; ++s) runner.StepTo(rt, s, true);
        played = Units();
    }
    // This keeps the comparison meaningful: two line-ups that had not fought yet would also be
    // equal.
    EXPECT_NE(seeked.find("wreck"), std::string::npos) << "the fight has begun by then:\n" << seeked;
    EXPECT_EQ(seeked, played);
}

TEST_F(ReplaySeekTest, ASeekBackInTheSameRuntimeStartsOverAndReachesTheSameMoment) {
    const ReplayFile file = SandboxBattle();
    ReplayRunner runner;
    engine::Runtime rt;
    std::string error;
    ASSERT_TRUE(runner.Load(file, error)) << error;
    runner.StepTo(rt, 500, false);
    const std::string first = Units();
    // Fighting on to 900 moves the battle past the moment noted at 500, so the restart has later
    // state to clear away.
    runner.StepTo(rt, 900, false);
    // After the restart the runner counts from 0 again, and the same runtime is handed to the next
    // StepTo. Any unit left over from the first fight would show up as an extra or changed line in
    // Units().
    ASSERT_TRUE(runner.Restart(error)) << error;
    EXPECT_EQ(runner.step(), 0);
    runner.StepTo(rt, 500, false);
    EXPECT_EQ(Units(), first);
}

// Copies parked as the battle is fought once, woken later for moments before, on and between
// them (and after the keeper has fought on past them), land where fighting from the start lands.
TEST_F(ReplaySeekTest, AWokenParkedCopyLandsWhereFightingFromTheStartLands) {
    const ReplayFile file = SandboxBattle();
    struct Case {
        long long target;
        const char* what;
        std::string fought;  // fighting from the start to the target
    };
    // The targets must rise, because a single runner fights through them in this order without
    // restarting.
    Case cases[] = {{0, "the start", {}},
                    {300, "a parked moment itself", {}},
                    {750, "between two parked moments", {}},
                    {1100, "past the last parked moment", {}}};
    {
        ReplayRunner runner;
        engine::Runtime rt;
        std::string error;
        ASSERT_TRUE(runner.Load(file, error)) << error;
        // The loop takes each case by reference so that the fought text is kept for the comparison
        // at the end.
        for (Case& c : cases) {
            runner.StepTo(rt, c.target, false);
            c.fought = Units();
        }
    }

    // The process id keeps test runs going on at the same time apart. The path is worked out
    // before anything is parked, so the keeper and its copies use the same directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("toyfront-seek-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ReplayRunner runner;
    engine::Runtime rt;
    std::string error;
    ASSERT_TRUE(runner.Load(file, error)) << error;
    ReplaySnapshots copies;
    // This parks at steps 0, 300, 600 and 900. Step 0 is parked before any StepTo, so even the
    // very start has a copy at or before it.
    for (long long step = 0; step <= 900; ++step) {
        if (step > 0) runner.StepTo(rt, step, false);
        if (step % 300 != 0) continue;
        // The result is empty in the keeper, which carries on with the loop. In a woken copy it
        // holds the wake request, and that process goes into the branch and leaves through _exit.
        if (auto woken = copies.Park(step)) {
            // A woken copy: no test assertions here, only the answer and the word that it is there.
            runner.StepTo(rt, woken->target, false);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement. That has to come before the Arrived message, since the keeper reads the
            // file as soon as it gets the word.
            std::ofstream(dir / (std::to_string(woken->target) + ".txt")) << Units();
            auto arrived = ReplaySnapshots::Message::Of(ReplaySnapshots::Message::Kind::Arrived);
            arrived.arrivedStep = runner.step();
            copies.Send(arrived);
            ::_exit(0);
        }
    }
    ASSERT_EQ(copies.count(), 4u);
    EXPECT_EQ(copies.NearestAtOrBefore(299), 0);
    EXPECT_EQ(copies.NearestAtOrBefore(300), 300);
    EXPECT_EQ(copies.NearestAtOrBefore(5000), 900);
    // The keeper fights on: the copies must not follow it.
    runner.StepTo(rt, 1200, false);

    // Each case falls to a different copy: 0 and 300 match a parked step exactly, 750 is reached
    // from 600 with 150 more steps, and 1100 from 900 with 200 more.
    for (const Case& c : cases) {
        ReplaySnapshots::Wake wake;
        wake.target = c.target;
        ASSERT_TRUE(copies.WakeNearest(wake)) << c.what;
        ReplaySnapshots::Message m;
        // The wait has a limit, so a copy that dies without answering fails the test instead of
        // hanging it.
        ASSERT_TRUE(copies.Receive(m, 600000)) << c.what << ": the woken copy did not answer";
        EXPECT_EQ(m.kind, ReplaySnapshots::Message::Kind::Arrived) << c.what;
        EXPECT_EQ(m.arrivedStep, c.target) << c.what;
        std::ifstream in(dir / (std::to_string(c.target) + ".txt"));
        // The braces matter: with parentheses this line would be parsed as the declaration of a
        // function named landed.
        const std::string landed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(landed, c.fought) << c.what;
        if (c.target >= 750) {
            EXPECT_NE(landed.find("wreck"), std::string::npos) << "the fight is on by then";
        }
    }
    EXPECT_GT(copies.ParkedBytes(), 0u) << "the copies' memory is read from /proc";
    std::filesystem::remove_all(dir);
}

TEST(ReplaySnapshotsTest, WithNothingParkedAWakeFailsAndNoWordComes) {
    ReplaySnapshots copies;
    ReplaySnapshots::Wake wake;
    wake.target = 10;
    // -1 stands for no copy at all, since 0 is itself a valid parked step.
    EXPECT_EQ(copies.NearestAtOrBefore(10), -1);
    EXPECT_FALSE(copies.WakeNearest(wake));
    ReplaySnapshots::Message m;
    EXPECT_FALSE(copies.Receive(m, 50));
    EXPECT_EQ(copies.ParkedBytes(), 0u);
}

TEST_F(ReplaySeekTest, AReplayOfOtherContentOrAnotherVersionIsRefused) {
    struct Case {
        const char* why;
        ReplayFile file;
        const char* says;
    };
    // Each record differs from the valid battle in one respect, so a refusal can have one cause.
    // The last must also turn the sandbox off for its mission number to count.
    ReplayFile other = SandboxBattle();
    other.content = "0000000000000000";
    ReplayFile newer = SandboxBattle();
    newer.version = 2;
    ReplayFile noSuchMission = SandboxBattle();
    noSuchMission.sandbox = false;
    noSuchMission.mission = 99999;
    const Case cases[] = {
        {"other content", other, "recorded with other content"},
        {"another version", newer, "version 2"},
        {"a mission the content lacks", noSuchMission, "mission"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayRunner::Check(c.file, error)) << c.why;
        // Matching part of the message makes sure the record was refused for the expected reason
        // and not for some other one.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.why << ": " << error;
    }
}

}  // namespace
