// Battles fought one after another in one process end the same whichever battles came before
// them and whether their location's navigation was built for them or reused from an earlier one.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"
#include "game/scenes/BattleSimulator.h"
#include "tests/support/SimulatedBattleTest.h"

using namespace toyfront;

namespace {

// The whole result, every unit's record included, to the last bit the text shows.
std::string Digest(const SimulationResult& r) {
    std::ostringstream out;
    out.precision(17);
    out << "winner " << (r.winner ? std::to_string(*r.winner) : "none") << " after " << r.seconds << " s, "
        << r.frames << " frames";
    for (const TeamResult& t : r.teams)
        out << "; " << t.aliveTanks << "/" << t.startTanks << " " << t.alivePlanes << "/" << t.startPlanes
            << " " << t.aliveArts << "/" << t.startArts << " shots " << t.shots << " hits " << t.hits
            << " damage " << t.damage;
    out << "; reward " << r.reward << " exp " << r.exp << " coins " << r.coins;
    for (const UnitStats& u : r.unitStats)
        out << "\n"
            << u.team << " " << u.name << " kills " << u.kills << " shots " << u.shots << " hits " << u.hits
            << " dealt " << u.damageDealt << " taken " << u.damageTaken << " went " << u.distance << " lived "
            << u.secondsAlive;
    return out.str();
}

class BattleSeriesTest : public test::SimulatedBattleTest {
protected:
    // The battle's result as text, to compare whole battles.
    static std::string FightToDigest(const SimulationSettings& s) { return Digest(Fight(s)); }
};

TEST_F(BattleSeriesTest, ABattleEndsTheSameWhicheverBattlesCameBeforeIt) {
    struct Row {
        const char* why;
        GameType mode;
        int side, enemy, mission;
        std::uint64_t seed;
        std::optional<int> points;
    };
    const Row rows[] = {
        {"a small campaign battle", GameType::Deafult, 0, 2, 20, 7, 400},
        // Its wrecks carve the mesh of the battle fought next, in either order.
        {"a sandbox battle with many wrecks", GameType::Sandbox, 1, 0, 0, 3, 2500},
        {"a late campaign mission", GameType::Deafult, 2, 1, 41, 12, std::nullopt},
        {"an early campaign mission of another side", GameType::Deafult, 1, 2, 7, 5, std::nullopt},
    };
    auto settings = [](const Row& r) {
        SimulationSettings s;
        s.mode = r.mode;
        s.side = r.side;
        s.enemy = r.enemy;
        s.mission = r.mission;
        s.seed = r.seed;
        s.points = r.points;
        s.maxSeconds = 120.0;
        return s;
    };
    // First each on a mesh built for it, in this order; then all on the reused mesh, the other
    // way round, so each has other battles before it.
    std::vector<std::string> fresh;
    for (const Row& r : rows) {
        engine::NavMeshBuilder::ForgetEarlierBuilds();
        fresh.push_back(FightToDigest(settings(r)));
    }
    const int reusedBefore = engine::NavMeshBuilder::reusedBuilds();
    for (std::size_t i = std::size(rows); i-- > 0;)
        EXPECT_EQ(FightToDigest(settings(rows[i])), fresh[i]) << rows[i].why;
    EXPECT_EQ(engine::NavMeshBuilder::reusedBuilds(), reusedBefore + static_cast<int>(std::size(rows)))
        << "every battle of the second round reused the mesh";
}

}  // namespace
