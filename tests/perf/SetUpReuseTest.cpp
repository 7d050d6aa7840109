// A battle whose location's navigation mesh comes from an earlier battle of the same process
// plays exactly as one that built its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"

using namespace toyfront;

namespace {

std::string Digest(const SimulationResult& r) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << "winner " << (r.winner ? std::to_string(*r.winner) : "none") << " after " << r.seconds << " s";
    for (const TeamResult& t : r.teams)
        out << "; " << t.aliveTanks << "/" << t.startTanks << " " << t.alivePlanes << "/" << t.startPlanes
            << " " << t.aliveArts << "/" << t.startArts << " shots " << t.shots << " hits " << t.hits
            << " damage " << t.damage;
    out << "; reward " << r.reward << " exp " << r.exp;
    return out.str();
}

std::string Fight(const SimulationSettings& s) {
    auto store = engine::SettingsStore::InMemory();
    engine::Settings::Use(store.get());
    SimulationResult r;
    std::string error;
    EXPECT_TRUE(BattleSimulator::Run(s, r, error)) << error;
    engine::Settings::Use(nullptr);
    return Digest(r);
}

class SetUpReuseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }
};

TEST_F(SetUpReuseTest, AReusedMeshFightsTheSameBattleAsAFreshOne) {
    struct Row {
        const char* why;
        GameType mode;
        int mission;
        std::uint64_t seed;
        int points;
    };
    const Row rows[] = {
        {"a campaign battle", GameType::Deafult, 20, 7, 400},
        // Many wrecks carve the reused tiles while the battle runs.
        {"a sandbox battle with many wrecks", GameType::Sandbox, 0, 3, 2500},
    };
    for (const Row& r : rows) {
        SimulationSettings s;
        s.mode = r.mode;
        s.mission = r.mission;
        s.seed = r.seed;
        s.points = r.points;
        s.maxSeconds = 120.0;
        engine::NavMeshBuilder::ForgetEarlierBuilds();
        const int reusedBefore = engine::NavMeshBuilder::reusedBuilds();
        const std::string fresh = Fight(s);
        EXPECT_EQ(engine::NavMeshBuilder::reusedBuilds(), reusedBefore)
            << r.why << ": the first build voxelises";
        const std::string reused = Fight(s);
        EXPECT_GT(engine::NavMeshBuilder::reusedBuilds(), reusedBefore) << r.why << ": the second reuses it";
        EXPECT_EQ(reused, fresh) << r.why;
    }
}

TEST_F(SetUpReuseTest, AnotherLocationInBetweenLeavesTheReusedMeshAsItWas) {
    SimulationSettings first;
    first.mission = 20;
    first.seed = 11;
    first.points = 300;
    SimulationSettings other = first;
    other.mission = 45;
    other.seed = 12;
    engine::NavMeshBuilder::ForgetEarlierBuilds();
    const std::string fresh = Fight(first);
    const std::string between = Fight(other);
    EXPECT_EQ(Fight(first), fresh);
    EXPECT_EQ(Fight(other), between);
}

}  // namespace
