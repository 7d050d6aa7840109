// A battle whose location's navigation mesh comes from an earlier battle of the same process
// plays exactly as one that built its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/scenes/BattleSimulator.h"
#include "tests/support/SimulatedBattleTest.h"

using namespace toyfront;

namespace {

// Fights the same settings repeatedly in one process, first on a mesh built from scratch and then
// on a remembered one, and compares the results as text. ForgetEarlierBuilds sets up the fresh
// fight, and the reusedBuilds counter proves which way each mesh came; without it, two fresh
// builds would pass as well. Digest writes numbers with three decimals, so smaller differences do
// not show, and a battle without a winner reads "none".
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

class SetUpReuseTest : public test::SimulatedBattleTest {
protected:
    // The battle's result as text, to compare whole battles.
    static std::string FightToDigest(const SimulationSettings& s) { return Digest(Fight(s)); }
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
        // Both fights of a row share these settings, seed included, so the origin of the mesh is
        // the difference under test.
        SimulationSettings s;
        s.mode = r.mode;
        s.mission = r.mission;
        s.seed = r.seed;
        s.points = r.points;
        s.maxSeconds = 120.0;
        // Done for each row, so that its first fight cannot pick up a mesh left by the row before
        // or by another test.
        engine::NavMeshBuilder::ForgetEarlierBuilds();
        // Read before the first fight and kept for both checks: the count must stand still over
        // the first and rise over the second.
        const int reusedBefore = engine::NavMeshBuilder::reusedBuilds();
        const std::string fresh = FightToDigest(s);
        EXPECT_EQ(engine::NavMeshBuilder::reusedBuilds(), reusedBefore)
            << r.why << ": the first build voxelises";
        const std::string reused = FightToDigest(s);
        // Asks for a rise rather than for exactly one more, so a battle may reuse more than one
        // build.
        EXPECT_GT(engine::NavMeshBuilder::reusedBuilds(), reusedBefore) << r.why << ": the second reuses it";
        EXPECT_EQ(reused, fresh) << r.why;
    }
}

TEST_F(SetUpReuseTest, AMeshOfOtherGroundBuiltInBetweenDoesNotStandInForTheBattles) {
    SimulationSettings s;
    s.mission = 20;
    s.seed = 11;
    s.points = 300;
    // Makes the reference battle build its own mesh, which is the one that has to be found again
    // at the end.
    engine::NavMeshBuilder::ForgetEarlierBuilds();
    const std::string fresh = FightToDigest(s);
    {
        // Another runtime's ground, the newest build of the process when the battle comes back.
        engine::Runtime rt;
        // Created while rt is alive, so the ground belongs to that runtime and is gone before the
        // battle is fought again.
        engine::GameObject* ground = engine::GameObject::Create("ground");
        ground->setLayer(engine::LayerMask::NameToLayer("Terrain"));
        ground->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
        // Its result is not used; the build only has to come between the two battles.
        ASSERT_TRUE(engine::NavMeshBuilder::Build(engine::NavMeshBuildSettings()));
    }
    // Read after the build in between, so the rise checked below can come only from the battle.
    const int reusedBefore = engine::NavMeshBuilder::reusedBuilds();
    // Had the 40 x 40 ground been handed out instead, the units would find their ways on the wrong
    // mesh and the digest would be expected to differ.
    EXPECT_EQ(FightToDigest(s), fresh);
    EXPECT_GT(engine::NavMeshBuilder::reusedBuilds(), reusedBefore) << "the battle's own build was found";
}

}  // namespace
