// The developer keys of the battle scene: number keys pick, taps place within the points,
// Space starts once there is a ground unit.
#include "engine/input/KeyCode.h"
#include "game/battle/PlacementDevControls.h"
#include "tests/placement/PlacementFixture.h"

using namespace toyfront;
using engine::KeyCode;
using engine::Vector3;

namespace {

// Drives the battle scene through fed key presses and taps, then reads back the picked type, the
// points left, the unit counts and whether the battle runs. Each test calls LoadBattle first,
// because that call sets the dev pointer and the camera that the keys and taps rely on. Without a
// HUD the developer keys hold the pick and the budget themselves; a HUD handed to LoadBattle
// receives the pick instead.
class PlacementDevControlsTest : public test::PlacementTest {
protected:
    // One frame runs with the key down and one with it up, so a second Press of the same key
    // starts again from a released key.
    void Press(KeyCode key) {
        engine::Input::FeedKey(key, true);
        RunFrames(1);
        engine::Input::FeedKey(key, false);
        RunFrames(1);
    }
};

TEST_F(PlacementDevControlsTest, NumberKeysPickTheTypeThatTapsPlaceUntilThePointsRunOut) {
    LoadBattle(GameType::Deafult);
    EXPECT_EQ(dev->cost(), pd->pointsToBots);

    struct Row {
        const char* why;
        KeyCode key;
        int picked;
    };
    const Row rows[] = {
        {"1 is the first type", KeyCode::Alpha1, 0},
        {"the keypad counts too", KeyCode::Keypad3, 2},
        {"0 is the tenth type", KeyCode::Alpha0, 9},
    };
    for (const Row& r : rows) {
        Press(r.key);
        EXPECT_EQ(dev->selectedElementId(), r.picked) << r.why;
    }

    // The most expensive type, placed until the budget no longer pays for another.
    const int type = 9, cost = Cost(0, type);
    Press(KeyCode::Alpha0);
    // Integer division drops the remainder: 1000 points at 300 a unit would give 3 units and leave
    // 100, which the budget check below expects to find.
    const int affordable = pd->pointsToBots / cost;
    // The bound is inclusive, so there is one tap too many: with 3 affordable the taps fall at
    // -40, -32, -24 and -16, and the last must be refused for want of points.
    for (int i = 0; i <= affordable; ++i) Tap(InZone(-40.f + 8.f * static_cast<float>(i), 0.f));
    EXPECT_EQ(Units(0), affordable) << "one tap more than the points pay for";
    EXPECT_EQ(dev->cost(), pd->pointsToBots - affordable * cost);
    EXPECT_EQ(Grid(0, 0), affordable);
}

TEST_F(PlacementDevControlsTest, SpaceStartsTheBattleOnlyOnceTheTeamHasAGroundUnit) {
    LoadBattle(GameType::Deafult);
    // A plane alone does not hold the field.
    dev->Pick(TypeOf(0, BotType::Plane));
    Tap(InZone(0.f, 0.f));
    ASSERT_EQ(bc->teamsInfos[0].botsPlanes.size(), 1u);
    Press(KeyCode::Space);
    EXPECT_FALSE(gc->isStartBattle);

    dev->Pick(TypeOf(0, BotType::Tank));
    Tap(InZone(10.f, 0.f));
    Press(KeyCode::Space);
    EXPECT_TRUE(gc->isStartBattle);
    EXPECT_FALSE(gc->currentBattleField()->spawnZoneGO->activeSelf()) << "the zone closes with the start";
    EXPECT_EQ(BattleLinks::placement, nullptr);
}

TEST_F(PlacementDevControlsTest, InASandboxBattleSpaceHandsTheFieldToTheNextTeamWithAFreshBudget) {
    LoadBattle(GameType::Sandbox);
    dev->Pick(0);
    Tap(InZone(0.f, 0.f));
    ASSERT_EQ(Units(0), 1);
    EXPECT_LT(dev->cost(), pd->pointsToBots);
    Press(KeyCode::Space);
    EXPECT_EQ(gc->curSandboxPoint, 1);
    EXPECT_FALSE(gc->isStartBattle);
    EXPECT_EQ(dev->cost(), pd->pointsToBots);
    Press(KeyCode::Space);
    EXPECT_FALSE(gc->isStartBattle) << "team 1 has no ground unit yet";
    // InZone follows curSandboxPoint, so the same offsets that hit team 0's zone before the first
    // Space now hit team 1's.
    Tap(InZone(0.f, 0.f));
    ASSERT_EQ(Units(1), 1);
    Press(KeyCode::Space);
    EXPECT_TRUE(gc->isStartBattle);
}

TEST_F(PlacementDevControlsTest, WithABattleHudLinkedTheKeysPickOnIt) {
    struct Hud : BattleLinks::Hud {
        int picked = -1;
        void setSelectedElementId(int v) override { picked = v; }
    } hud;
    LoadBattle(GameType::Deafult, 0, 1, &hud);
    EXPECT_EQ(BattleLinks::hud, &hud) << "the HUD keeps its slot";
    Press(KeyCode::Alpha4);
    EXPECT_EQ(hud.picked, 3);
    // The developer keys' own pick stays at -1, which shows that the key wrote through the linked
    // HUD and not to both places.
    EXPECT_EQ(dev->selectedElementId(), -1);
}

}  // namespace
