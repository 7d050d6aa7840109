// A tap in the open zone that places nothing tells the HUD why and where.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleLinks.h"
#include "tests/placement/PlacementFixture.h"

namespace toyfront::test {
namespace {

using Refusal = BattleLinks::Hud::Refusal;

// A HUD that allows what its points and pick allow and records every refusal it is told of.
class RecordingHud final : public BattleLinks::Hud {
public:
    // -1 stands for no card: CheckIsHaveMoneyToSeletItem accepts a pick from 0 upwards.
    int pick = -1;
    int points = 1000;
    int price = 100;
    struct Told {
        Refusal why;
        engine::Vector2 at;
    };
    std::vector<Told> told;

    int selectedElementId() const override { return pick; }
    void setSelectedElementId(int v) override { pick = v; }
    int cost() const override { return points; }
    void setCost(int v) override { points = v; }
    // With the price of 100, pick 0 passes on 1000 points and fails on 10, while pick -1 fails
    // however many points there are.
    bool CheckIsHaveMoneyToSeletItem() const override { return pick >= 0 && points >= price; }
    void ShowRefusal(Refusal why, const engine::Vector2& at) override { told.push_back({why, at}); }
};

class RefusalTest : public PlacementTest {};

TEST_F(RefusalTest, EveryRefusedTapSaysWhyAtTheTapAndAPlacementSaysNothing) {
    struct Case {
        const char* why;
        int pick;
        int points;
        bool blocked;
        bool refused;
        // Compared only when refused is true, so the NoRoom in the first row is a filler.
        Refusal expected;
    } cases[] = {
        {"placed: nothing to tell", 0, 1000, false, false, Refusal::NoRoom},
        {"no card picked", -1, 1000, false, true, Refusal::NoCardPicked},
        {"too few points for the pick", 0, 10, false, true, Refusal::NotEnoughPoints},
        {"an obstacle on the spot", 0, 1000, true, true, Refusal::NoRoom},
    };
    for (const Case& c : cases) {
        RecordingHud hud;
        LoadBattle(GameType::Deafult, 0, 1, &hud);
        // Set after LoadBattle, so the row's values hold even if loading wrote to the HUD through
        // its setters.
        hud.pick = c.pick;
        hud.points = c.points;
        const engine::Vector3 spot = InZone(0.f, 0.f);
        // A low obstacle within the free space a unit needs, beside the ray to the spot.
        if (c.blocked)
            Block("Obstacle", spot + engine::Vector3(1.5f, 0.2f, 0.f), engine::Vector3(0.5f, 0.4f, 0.5f));
        RunFrames(1);
        // Counted just before the tap, so the difference checked below comes from the tap alone.
        const int before = Units(0);
        Tap(spot);
        EXPECT_EQ(Units(0), before + (c.refused ? 0 : 1)) << c.why;
        if (!c.refused) {
            EXPECT_TRUE(hud.told.empty()) << c.why;
        } else {
            // An assertion rather than an expectation, because told[0] is read next and must
            // exist.
            ASSERT_EQ(hud.told.size(), 1u) << c.why << ": told once";
            EXPECT_EQ(hud.told[0].why, c.expected) << c.why;
            // The refusal carries a screen position, so the world spot is projected through the
            // camera and compared to within one pixel.
            const engine::Vector3 s = cam->WorldToScreenPoint(spot);
            EXPECT_NEAR(hud.told[0].at.x, s.x, 1.f) << c.why << ": where the finger was";
            EXPECT_NEAR(hud.told[0].at.y, s.y, 1.f) << c.why;
        }
        // The HUD lives only for this pass of the loop, so the static link to it is cleared before
        // it goes out of scope.
        BattleLinks::hud = nullptr;
    }
}

TEST_F(RefusalTest, TappingAPlacedUnitTakesItAwayWithoutARefusal) {
    RecordingHud hud;
    LoadBattle(GameType::Deafult, 0, 1, &hud);
    hud.pick = 0;
    const engine::Vector3 spot = InZone(0.f, 0.f);
    Tap(spot);
    // Without a unit standing here, the second tap would try an ordinary placement instead of a
    // removal.
    ASSERT_EQ(Units(0), 1);
    Tap(spot);
    EXPECT_EQ(Units(0), 0) << "the second tap removes it";
    EXPECT_TRUE(hud.told.empty()) << "its body on the spot is no refusal";
    BattleLinks::hud = nullptr;
}

}  // namespace
}  // namespace toyfront::test
