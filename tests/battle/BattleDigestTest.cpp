// A seeded battle replays exactly, and its result is pinned.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "game/scenes/BattleSimulator.h"
#include "tests/support/SimulatedBattleTest.h"

using namespace toyfront;

namespace {

// The layout is part of the pinned text below, so a change to a word, the order or the spacing
// breaks that expectation. An empty winner prints as none, otherwise as the team index.
std::string Digest(const SimulationResult& r) {
    std::ostringstream out;
    // Must be set before the first number goes out: floating values then print with two decimals,
    // so 535.5 becomes 535.50, and differences that vanish in rounding do not show in the
    // comparison.
    out.setf(std::ios::fixed);
    out.precision(2);
    out << "winner " << (r.winner ? std::to_string(*r.winner) : "none") << " after " << r.seconds << " s";
    for (std::size_t t = 0; t < r.teams.size(); ++t) {
        const TeamResult& tr = r.teams[t];
        out << "; team " << t << " " << tr.aliveTanks << "/" << tr.startTanks << " " << tr.alivePlanes << "/"
            << tr.startPlanes << " " << tr.aliveArts << "/" << tr.startArts << " shots " << tr.shots
            << " hits " << tr.hits << " damage " << tr.damage;
    }
    out << "; reward " << r.reward << " exp " << r.exp << " coins " << r.coins;
    return out.str();
}

class BattleDigestTest : public test::SimulatedBattleTest {
protected:
    // The battle's result as text, to compare whole battles.
    static std::string RunOnce(const SimulationSettings& s) { return Digest(Fight(s)); }
};

TEST_F(BattleDigestTest, ASeededCampaignBattleReplaysExactlyAndMatchesItsPinnedResult) {
    SimulationSettings s;
    s.mode = GameType::Deafult;
    s.side = 0;
    s.enemy = 2;
    s.mission = 20;
    s.seed = 7;
    s.points = 400;
    const std::string first = RunOnce(s);
    EXPECT_EQ(RunOnce(s), first) << "same seed, same battle";
    EXPECT_EQ(
        first,
        "winner 0 after 37.64 s; team 0 2/3 1/1 1/1 shots 64 hits 21 damage 535.50; team 1 0/3 1/1 0/0 shots "
        "29 hits 11 damage 447.84; reward 180 exp 50 coins 180");
    // The other settings stay as they were, so a different text can come only from the seed.
    s.seed = 8;
    EXPECT_NE(RunOnce(s), first) << "another seed, another battle";
}

}  // namespace
