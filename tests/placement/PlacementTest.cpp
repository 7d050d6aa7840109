// Placement by touch in the battle scene: what a tap on the open zone places, what it refuses,
// and the removal of placed units with the count grid.
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/placement/PlacementFixture.h"

using namespace toyfront;
using engine::Vector2;
using engine::Vector3;

namespace {

// Checks placement by touch: taps go through the fixture's camera and input, and each result is
// read from three places that must agree, namely the team's unit list, the count grid and the
// budget held by dev. The table tests tap a fresh spot for each row and compare with counts taken
// just before the tap, so units left by earlier rows do not matter. SetUp picks a rifleman and a
// budget of 1000 after LoadBattle, which is what sets dev. The sandbox tests further down repeat
// this with two teams placing in turn.
class TapPlacementTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        LoadBattle(GameType::Deafult);
        rifleman = TypeNamed(0, "Rifleman");
        dev->setSelectedElementId(rifleman);
        dev->setCost(1000);
    }
    int rifleman = 0;
};

TEST_F(TapPlacementTest, ATapPlacesAUnitOnTheGroundButADragOfFivePixelsOrMorePlacesNothing) {
    struct Row {
        const char* why;
        Vector2 moved;  // pixels between press and release
        bool placed;
    };
    // The 3-across, 4-down row measures exactly 5 pixels (9 + 16 = 25), so it fixes both the
    // straight-line distance and the limit itself: 5 is already a drag, although neither axis
    // moved more than 4.
    const Row rows[] = {
        {"a still tap", Vector2(0.f, 0.f), true},
        {"4 pixels sideways is still a tap", Vector2(4.f, 0.f), true},
        {"4 pixels down is still a tap", Vector2(0.f, -4.f), true},
        {"3 across and 4 down is 5 away: a drag", Vector2(3.f, -4.f), false},
        {"6 pixels is a drag", Vector2(6.f, 0.f), false},
        {"a camera pan", Vector2(120.f, 40.f), false},
    };
    float dx = -40.f;
    for (const Row& r : rows) {
        // dx grows inside the call, so the first tap is at -28 and the next at -16, -4, 8, 20 and
        // 32. The 12-unit steps keep a unit placed by one row out of the free radius of the next.
        const Vector3 spot = InZone(dx += 12.f, 0.f);
        const int before = Units(0), grid = Grid(0, 0), points = dev->cost();
        Tap(spot, r.moved);
        ASSERT_EQ(Units(0), before + (r.placed ? 1 : 0)) << r.why;
        EXPECT_EQ(Grid(0, 0), grid + (r.placed ? 1 : 0)) << r.why << ": the count grid";
        EXPECT_EQ(dev->cost(), points - (r.placed ? Cost(0, rifleman) : 0)) << r.why << ": the points";
        if (!r.placed) continue;
        // The newest unit is at the back of the list, so this is the one the tap above placed.
        Bot* unit = bc->teamsInfos[0].botsTanks.back();
        EXPECT_EQ(unit->idInCountry, rifleman) << r.why;
        // Where the release pointed, a few pixels (a fraction of a unit) from the press.
        EXPECT_LT(Vector3::Distance(
                      Vector3(unit->transform()->position().x, 0.f, unit->transform()->position().z), spot),
                  0.5f)
            << r.why;
    }
}

TEST_F(TapPlacementTest, ANewUnitNeedsThreeUnitsOfFreeSpaceFromUnitsAndObstacles) {
    struct Row {
        const char* why;
        const char* neighbour;  // "unit" or "obstacle"
        float gap;              // from the tapped spot to the neighbour's collider
        bool placed;
    };
    const Row rows[] = {
        {"a unit 2.9 away crowds the spot", "unit", 2.9f, false},
        {"a unit 3.1 away leaves room", "unit", 3.1f, true},
        {"an obstacle 2.9 away crowds the spot", "obstacle", 2.9f, false},
        {"an obstacle 3.1 away leaves room", "obstacle", 3.1f, true},
    };
    // The gaps of 2.9 and 3.1 lie on either side of the limit only while the radius is 3; with
    // another radius the rows would test nothing useful, so the test stops here.
    ASSERT_FLOAT_EQ(Placement()->radiusOfSpawn, 3.f);
    float dx = -45.f;
    for (const Row& r : rows) {
        const Vector3 spot = InZone(dx += 20.f, 0.f);
        if (std::string(r.neighbour) == "unit") {
            // The neighbour is spawned 10 units off first, because the offset of its box from its
            // position can be measured only once it exists.
            Bot* n = bc->SpawnBotInZone(spot + Vector3(10.f, 0.f, 0.f), rifleman);
            ASSERT_NE(n, nullptr);
            RunFrames(1);
            // Move it so that its box's near face is `gap` from the spot.
            auto* box = n->GetComponent<engine::BoxCollider>();
            // The offset from the unit's position to its low-x face, negative when the face lies
            // on the low side. With a face of -1.5 and a gap of 2.9 the unit goes 4.4 from the
            // spot, which puts the face at 2.9.
            const float face = box->bounds().min().x - n->transform()->position().x;
            const Vector3 at = spot + Vector3(r.gap - face, 0.f, 0.f);
            n->transform()->setPosition(at);
            // The agent is moved along with the transform so that both hold the same position when
            // the next frame runs; the assertion below confirms the gap survived that frame.
            if (n->agent) n->agent->Warp(at);
            RunFrames(1);
            ASSERT_NEAR(box->bounds().min().x - spot.x, r.gap, 1e-3f) << r.why;
        } else {
            // Block takes a centre, so half the cube's width is added: for a gap of 2.9 the centre
            // is at 3.4 and the near face at 2.9. The height of 0.5 stands the cube on the ground.
            Block("Obstacle", spot + Vector3(r.gap + 0.5f, 0.5f, 0.f), Vector3(1.f, 1.f, 1.f));
        }
        // Counted after the neighbour is in place, so a spawned neighbour is not mistaken for the
        // tap's unit.
        const int before = Units(0);
        Tap(spot);
        EXPECT_EQ(Units(0), before + (r.placed ? 1 : 0)) << r.why;
    }
}

TEST_F(TapPlacementTest, OnlyGroundUnderTheZoneCarriesAUnit) {
    struct Row {
        const char* why;
        const char* layer;  // a thin slab under the zone at the spot, or none
        bool insideZone;
        bool placed;
    };
    const Row rows[] = {
        {"the open field", nullptr, true, true},
        {"water is refused", "Water", true, false},
        {"a prop on RaycastObjects is ground", "RaycastObjects", true, true},
        {"scenery on no ground layer is refused", "Default", true, false},
        {"ground outside the zone", nullptr, false, false},
    };
    float dx = -45.f;
    for (const Row& r : rows) {
        // Rows inside the zone step 15 units along x, to -30, -15, 0 and 15. The outside row
        // leaves dx alone and goes 8 units past the zone's edge along z.
        const Vector3 spot = r.insideZone ? InZone(dx += 15.f, 0.f) : InZone(0.f, ZoneHalfSize().z + 8.f);
        // Its top a little above the ground, below the zone's top.
        if (r.layer) Block(r.layer, spot, Vector3(5.f, 0.1f, 5.f));
        const int before = Units(0), points = dev->cost();
        Tap(spot);
        EXPECT_EQ(Units(0), before + (r.placed ? 1 : 0)) << r.why;
        if (!r.placed) {
            EXPECT_EQ(dev->cost(), points) << r.why << ": nothing charged";
        }
    }
}

TEST_F(TapPlacementTest, ThePickedTypeMustBeAffordableFromThePointsLeft) {
    struct Row {
        const char* why;
        int picked;
        int points;
        bool placed;
    };
    const int cost = Cost(0, rifleman);
    const Row rows[] = {
        {"no type picked", -1, 1000, false},
        {"one point short", rifleman, cost - 1, false},
        {"exactly the cost", rifleman, cost, true},
        {"plenty", rifleman, 1000, true},
    };
    float dx = -40.f;
    for (const Row& r : rows) {
        // Pick and budget are set again for each row, which undoes any charge made by the row
        // before.
        dev->setSelectedElementId(r.picked);
        dev->setCost(r.points);
        const int before = Units(0);
        Tap(InZone(dx += 15.f, 0.f));
        EXPECT_EQ(Units(0), before + (r.placed ? 1 : 0)) << r.why;
        EXPECT_EQ(dev->cost(), r.points - (r.placed ? cost : 0)) << r.why;
    }
}

TEST_F(TapPlacementTest, ATapOnTheInterfaceDoesNotReachTheField) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    panel->transform()->SetParent(canvas->transform(), false);
    panel->AddComponent<engine::Image>()->rectTransform()->setSizeDelta(Vector2(5000.f, 5000.f));
    // A frame runs with the panel in place before the tap, and again after it is switched off, so
    // that the tap meets the interface in its new state.
    RunFrames(1);
    Tap(InZone(0.f, 0.f));
    EXPECT_EQ(Units(0), 0);
    // The second half is the control: the same spot accepts a unit once the panel is off, so the
    // earlier refusal came from the panel and not from the ground or the budget.
    canvas->SetActive(false);
    RunFrames(1);
    Tap(InZone(0.f, 0.f));
    EXPECT_EQ(Units(0), 1) << "with the panel gone the same tap places";
}

TEST_F(TapPlacementTest, TappingAPlacedUnitBeforeTheStartRemovesItAndGivesItsPointsBack) {
    const Vector3 spot = InZone(0.f, 0.f);
    const float healthBefore = bc->teamsInfos[0].totalTanksHealth();
    Tap(spot);
    ASSERT_EQ(Units(0), 1);
    Bot* unit = bc->teamsInfos[0].botsTanks[0];
    EXPECT_GT(bc->teamsInfos[0].totalTanksHealth(), healthBefore);
    EXPECT_EQ(Grid(0, 0), 1);
    EXPECT_EQ(dev->cost(), 1000 - Cost(0, rifleman));
    // The Ref can still be asked after the removal, when it tests false; the raw unit pointer must
    // not be followed any more.
    engine::Ref<engine::GameObject> object = unit->gameObject();

    // Aim at the middle of the unit, which the pointer meets before the zone.
    Tap(unit->GetComponent<engine::BoxCollider>()->bounds().center());
    EXPECT_EQ(Units(0), 0);
    EXPECT_FALSE(object) << "destroyed by the end of the frame";
    EXPECT_EQ(Grid(0, 0), 0) << "the count grid drops for the side named by the template";
    EXPECT_EQ(dev->cost(), 1000) << "the points go back to the budget";
    EXPECT_FLOAT_EQ(bc->teamsInfos[0].totalTanksHealth(), healthBefore)
        << "and its armour leaves the health bar";

    // The same spot is free again.
    Tap(spot);
    EXPECT_EQ(Units(0), 1);
}

TEST_F(TapPlacementTest, EnemyUnitsAndUnitsAfterTheStartAreNotRemoved) {
    Tap(InZone(0.f, 0.f));
    Tap(InZone(10.f, 0.f));
    ASSERT_EQ(Units(0), 2);
    ASSERT_GT(Units(1), 0) << "the campaign's computer army";
    Bot* enemy = bc->teamsInfos[1].botsTanks[0];
    const int enemies = Units(1);
    // The enemy's box centre is aimed at, so the tap meets the unit itself and the refusal is
    // about its team.
    Tap(enemy->GetComponent<engine::BoxCollider>()->bounds().center());
    EXPECT_EQ(Units(1), enemies) << "a unit of team 1";

    gc->StartBattle();
    RunFrames(1);
    Bot* own = bc->teamsInfos[0].botsTanks[0];
    Tap(own->GetComponent<engine::BoxCollider>()->bounds().center());
    EXPECT_EQ(Units(0), 2) << "after the start";
    EXPECT_EQ(Grid(0, 0), 2);
    // Nor by a direct call: placement is over.
    Placement()->TryDestroy(own->GetComponent<engine::BoxCollider>());
    // Placement() finds the component through the zone object, not through BattleLinks::placement,
    // so it can still be called after the start has cleared that link.
    EXPECT_EQ(Units(0), 2);
}

// Both tests start with team 0 placing type 0 on a budget of 1000. After GoToNextSandboxPoint the
// fixture's OpenZone, and with it InZone and Placement, refers to team 1's zone.
class SandboxPlacementTest : public test::PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        LoadBattle(GameType::Sandbox, 0, 1);
        dev->setSelectedElementId(0);
        dev->setCost(1000);
    }
};

TEST_F(SandboxPlacementTest, ARemovedUnitLeavesTheRowOfItsOwnTeamAndTheColumnOfItsTemplatesSide) {
    // Team 0 places units of side 2.
    pd->selectedCountry = 2;
    // The side comes from selectedCountry at the time of the tap, so this unit is counted in row
    // 0, column 2, although the battle was loaded with side 0.
    Tap(InZone(0.f, 0.f));
    ASSERT_EQ(Units(0), 1);
    Bot* placed = bc->teamsInfos[0].botsTanks[0];
    EXPECT_EQ(Grid(0, 2), 1);
    gc->GoToNextSandboxPoint();
    ASSERT_EQ(gc->curSandboxPoint, 1);
    RunFrames(1);
    ASSERT_EQ(BattleLinks::placement, Placement()) << "team 1's zone is the placement now";

    // Team 1 places side 0, with a fresh budget; then team 0's unit is touched.
    pd->selectedCountry = 0;
    Tap(InZone(0.f, 0.f));
    ASSERT_EQ(Units(1), 1);
    EXPECT_EQ(Grid(1, 0), 1);
    // Read after team 1 has paid for its own unit, so a refund paid into the wrong budget would
    // show as a rise.
    const int points = dev->cost();
    Tap(placed->GetComponent<engine::BoxCollider>()->bounds().center());
    EXPECT_EQ(Units(0), 0) << "team 0's units still answer a touch before the start";
    EXPECT_EQ(Grid(0, 2), 0) << "its own team's row, its template's side";
    EXPECT_EQ(Grid(1, 0), 1) << "team 1's row is untouched";
    EXPECT_EQ(Grid(1, 2), 0);
    EXPECT_EQ(dev->cost(), points) << "team 1's budget did not pay for it";
}

TEST_F(SandboxPlacementTest, ATapTheZoneHearsOverAUnitRemovesItWhateverItsTeam) {
    gc->GoToNextSandboxPoint();
    RunFrames(1);
    Tap(InZone(0.f, 0.f));
    ASSERT_EQ(Units(1), 1);
    Bot* unit = bc->teamsInfos[1].botsTanks[0];
    // Aim only turns the camera and returns the pixel. No button is fed, so the unit's touch and
    // the zone's tap test can be called one at a time below.
    const Vector3 s = Aim(unit->GetComponent<engine::BoxCollider>()->bounds().center());
    // A unit of team 1 ignores its own touch; the zone's tap test still finds it under the pointer.
    engine::Input::FeedMousePosition(Vector2(s.x, s.y));
    RunFrames(1);
    unit->OnMouseDown();
    EXPECT_EQ(Units(1), 1);
    Placement()->TrySpawn();
    RunFrames(1);  // the removal is applied at the next step boundary
    EXPECT_EQ(Units(1), 0) << "removed";
    EXPECT_EQ(Grid(1, 0), 0);
    // A further frame gives a wrongly requested placement time to appear before the count is read
    // again.
    RunFrames(1);
    EXPECT_EQ(Units(1), 0) << "and the tap placed nothing in its stead";
}

}  // namespace
