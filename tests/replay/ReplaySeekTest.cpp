// A seek fights the battle again from the start without drawing; it must reach the very state
// that playing to the same moment, drawing every step, reaches. And a seek backwards in the same
// runtime (the window's) starts over and reaches it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

using namespace toyfront;

namespace {

// Every unit's name, position and wreck state, in a fixed order: what a screenshot would show.
std::string Units() {
    std::vector<std::string> lines;
    for (Bot* b : engine::Object::FindObjectsOfType<Bot>(true)) {
        const engine::Vector3 p = b->transform()->position();
        char line[160];
        std::snprintf(line, sizeof line, "%s team %d at %.6f %.6f %.6f%s", b->gameObject()->name().c_str(),
                      b->teamId, p.x, p.y, p.z, b->isDestroyed() ? " wreck" : "");
        lines.emplace_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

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
    f.commands = {command(2, ReplayCommandKind::AutoPlace, 0, 0),
                  command(2, ReplayCommandKind::AutoPlace, 1, 2), command(2, ReplayCommandKind::SandboxStep),
                  command(2, ReplayCommandKind::SandboxStep)};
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
    std::string seeked, played;
    {
        ReplayRunner runner;
        engine::Runtime rt;
        std::string error;
        ASSERT_TRUE(runner.Load(file, error)) << error;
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
    runner.StepTo(rt, 900, false);
    ASSERT_TRUE(runner.Restart(error)) << error;
    EXPECT_EQ(runner.step(), 0);
    runner.StepTo(rt, 500, false);
    EXPECT_EQ(Units(), first);
}

TEST_F(ReplaySeekTest, AReplayOfOtherContentOrAnotherVersionIsRefused) {
    struct Case {
        const char* why;
        ReplayFile file;
        const char* says;
    };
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
        EXPECT_NE(error.find(c.says), std::string::npos) << c.why << ": " << error;
    }
}

}  // namespace
