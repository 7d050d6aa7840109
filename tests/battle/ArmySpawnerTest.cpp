// Spawned armies, placed units, target assignment and the loss check.
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/battle/BattleField.h"
#include "tests/support/BattleFixture.h"

using namespace toyfront;
using engine::Vector3;

namespace {

// Checks how armies are spawned and placed, how units choose targets, and which loss ends a
// battle. Most tests edit the shared player data in pd first (prices, budgets, unit lists) and
// then call Load, which builds the computer army from it; the teams in bc are read afterwards.
// Tests with a table of rows call Restart before each battle, so that one row's edits and outcome
// do not reach the next.
class ArmySpawnerTest : public test::BattleTest {
protected:
    // Every unit type of the side costs `cost` and, if given, is of one kind only.
    void SetCosts(int side, int cost) {
        for (VehicleInfo& v : pd->countrys[static_cast<std::size_t>(side)].possibleVehicles)
            v.pointsCost = cost;
    }
    // Both armies on `points`: the player's budget and, with the missions' own army sizes cleared,
    // the computer army's.
    void Budget(int points) {
        // Both steps are needed for a known army size, and they must come before Load, which
        // spends the budget.
        pd->pointsToBots = points;
        for (Country& side : pd->countrys)
            for (LevelInfo& mission : side.levelsInfos) mission.enemyPoints = 0;
    }
    // Keeps only ground unit types for the side, so that rows are easy to read.
    void OnlyGround(int side) {
        // A reference, so the filtered list at the end replaces the side's own list in the player
        // data.
        auto& vehicles = pd->countrys[static_cast<std::size_t>(side)].possibleVehicles;
        const auto& units = GameSetup::content().sides[static_cast<std::size_t>(side)].units;
        std::vector<VehicleInfo> ground;
        // Units and vehicles are paired by index, so this must run on a full list. Once shortened,
        // an index into possibleVehicles, and with it a spawned unit's idInCountry, need not match
        // the same index in the content's units.
        for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].kind == BotType::Tank) ground.push_back(vehicles[i]);
        vehicles = ground;
    }
};

TEST_F(ArmySpawnerTest, TheBudgetEndsAfterTheUnitThatTakesItToZeroOrBelow) {
    struct Row {
        int budget, cost, units;
    };
    // A unit is bought while any points are left, even if it costs more than that. 1000 at 300
    // leaves 700, 400, 100 and then -200, so four units; 999 at 333 reaches exactly 0 after three
    // and stops; 100 at 300 still buys one.
    const Row rows[] = {{1000, 300, 4}, {1000, 250, 4}, {40, 1, 40}, {100, 300, 1}, {999, 333, 3}};
    for (const Row& r : rows) {
        Restart();
        SetCosts(1, r.cost);
        Budget(r.budget);
        Load(GameType::Deafult);
        EXPECT_EQ(bc->teamsInfos[1].botsCount(), r.units) << r.budget << " points at " << r.cost;
    }
}

TEST_F(ArmySpawnerTest, ASpawnedArmyStandsInTwoRowsOfItsStartPoint) {
    // With ground types only, the whole army lands in botsTanks. The budget of 1000 at 100 each
    // gives ten units: a full row of seven and three more.
    OnlyGround(1);
    SetCosts(1, 100);
    Budget(1000);
    Load(GameType::Deafult);
    const auto& units = bc->teamsInfos[1].botsTanks;
    ASSERT_EQ(units.size(), 10u);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Vector3 p = units[i]->transform()->localPosition();
        // The column starts again after seven units, 6 apart: unit 6 is at x = 36, unit 7 at x = 0
        // in the second row, and unit 9 at x = 12. Positions are local to the start point, hence
        // the parent check below.
        const float x = i < 7 ? 6.f * static_cast<float>(i) : 6.f * static_cast<float>(i - 7);
        const float z = i < 7 ? 0.f : -6.f;  // the second row stands behind the first
        EXPECT_FLOAT_EQ(p.x, x) << i;
        EXPECT_FLOAT_EQ(p.z, z) << i;
        EXPECT_EQ(units[i]->transform()->parent(), bc->teamsInfos[1].startPlace);
        EXPECT_EQ(units[i]->transform()->rotation(), bc->teamsInfos[1].startPlace->rotation());
    }
    // The field holds the number of units in a row, not the number of rows, which is two here.
    EXPECT_EQ(bc->lines, 7);
    // Team 1's start point faces team 0: its second row is behind it in the world as well.
    EXPECT_GT(units[7]->transform()->position().z, units[0]->transform()->position().z);
}

TEST_F(ArmySpawnerTest, WithAPlayerArmyFirstEveryEnemyGoesToTheSecondRow) {
    // Set before Load, so that team 0 gets a spawned army as well; in the other campaign tests
    // here the player's team is left for the test to fill.
    BattleScene::options().isNeedRandomBots = true;
    OnlyGround(0);
    OnlyGround(1);
    SetCosts(0, 100);
    SetCosts(1, 100);
    // 800 points at 100 each make eight units a side, one more than a row of seven holds.
    Budget(800);
    pd->countrys[0].possibleVehicles[0].upgrades = {3, 0, 0, 0, 0};
    Load(GameType::Deafult);
    ASSERT_EQ(bc->teamsInfos[0].botsTanks.size(), 8u);
    ASSERT_EQ(bc->teamsInfos[1].botsTanks.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const Vector3 p = bc->teamsInfos[1].botsTanks[i]->transform()->localPosition();
        // The row is carried over from the player's eight units, so the shift of seven columns
        // applies from the enemy's first unit: 6 * (0 - 7) = -42 for unit 0, up to x = 0 for unit
        // 7. All eight share the second row's z.
        EXPECT_FLOAT_EQ(p.x, -42.f + 6.f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(p.z, -6.f) << i;
    }
    // Team 0 carries the player's own upgrade levels.
    for (Bot* b : bc->teamsInfos[0].botsTanks) {
        // Only type 0 was given upgrades, so only its units are compared. Three armour levels at
        // 5% each make the factor 1.15.
        if (b->idInCountry == 0) {
            EXPECT_FLOAT_EQ(b->maxArmor, pd->countrys[0].possibleVehicles[0].startParams[0] * 1.15f);
        }
    }
}

TEST_F(ArmySpawnerTest, PlanesFlyAboveTheirPointAndArtilleryStandsOnTheGround) {
    Load(GameType::Deafult, 0, 1, 0);
    int planes = 0, arts = 0;
    for (Bot* b : bc->teamsInfos[1].botsPlanes) {
        const float y = b->transform()->localPosition().y;
        // Each plane has its own height inside the band around planeHieght, so only the limits can
        // be checked.
        EXPECT_GE(y, bc->planeHieght - bc->planeHieghtRange);
        EXPECT_LE(y, bc->planeHieght + bc->planeHieghtRange);
        ++planes;
    }
    for (Bot* b : bc->teamsInfos[1].botsArts) {
        EXPECT_NEAR(b->transform()->position().y, 0.f, 1e-3f);
        ++arts;
    }
    // Either loop may run zero times, as the army's make-up depends on the seed; this keeps the
    // test from passing with nothing checked.
    EXPECT_GT(planes + arts, 0) << "the seed should give the enemy some of either";
}

TEST_F(ArmySpawnerTest, ComputerArmiesGrowStrongerAlongTheCampaign) {
    struct Row {
        int mission, level;
    };
    // trunc(mission / 60 * 10) - 2 with ten steps a parameter.
    const Row rows[] = {{0, -2}, {5, -2}, {6, -1}, {30, 3}, {59, 7}};
    // All five parameters share one level. Missions 5 and 6 sit on either side of the first step:
    // 5 / 60 * 10 = 0.83 cuts to 0 and gives -2, while 6 gives exactly 1 and so -1. Mission 59
    // gives 9 - 2 = 7.
    for (const Row& r : rows)
        EXPECT_EQ(BotController::CampaignUpgradeLevels(r.mission), std::vector<int>(5, r.level)) << r.mission;

    Load(GameType::Deafult, 0, 1, 0);
    for (Bot* b : bc->teamsInfos[1].botsTanks) {
        const auto& p =
            pd->countrys[1].possibleVehicles[static_cast<std::size_t>(b->idInCountry)].startParams;
        EXPECT_FLOAT_EQ(b->maxArmor, p[0] * 0.9f) << "level -2 lowers the armour by 10%";
        // A negative level makes reloading slower, so this factor goes above 1 while the armour's
        // goes below it: 2.5% a level here against 5% there.
        EXPECT_FLOAT_EQ(b->reload, p[3] * 1.05f);
    }
}

TEST_F(ArmySpawnerTest, ArtilleryAimsAtPlanesFirstAndOtherUnitsAtGroundUnits) {
    Load(GameType::Sandbox);
    Bot* art = Spawn(0, 0, TypeOf(0, BotType::Artillery), Vector3(60.f, 0.f, -60.f));
    Bot* ground = Spawn(0, 0, TypeOf(0, BotType::Tank), Vector3(50.f, 0.f, -60.f));
    Bot* plane = Spawn(0, 0, TypeOf(0, BotType::Plane), Vector3(40.f, 20.f, -60.f));
    Bot* enemyPlane = Spawn(1, 1, TypeOf(1, BotType::Plane), Vector3(60.f, 20.f, 60.f));
    // Holds the enemy's ground units only, so a target found in it is neither the plane nor the
    // artillery piece.
    std::set<Bot*> enemyGround;
    for (int i = 0; i < 3; ++i)
        enemyGround.insert(Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(50.f + 4.f * i, 0.f, 60.f)));
    Spawn(1, 1, TypeOf(1, BotType::Artillery), Vector3(30.f, 0.f, 60.f));
    // The choice is random, so one right target could be luck; ten draws make a wrong kind likely
    // to turn up.
    for (int round = 0; round < 10; ++round) {
        bc->SetRandomTarget(art, bc->teamsInfos[1]);
        EXPECT_EQ(art->targetBot.get(), enemyPlane);
        bc->SetRandomTarget(ground, bc->teamsInfos[1]);
        EXPECT_TRUE(enemyGround.count(ground->targetBot.get()));
        bc->SetRandomTarget(plane, bc->teamsInfos[1]);
        EXPECT_TRUE(enemyGround.count(plane->targetBot.get())) << "planes hunt ground units";
    }
    // Without enemy planes artillery falls back to ground units.
    bc->teamsInfos[1].botsPlanes.clear();
    // The choice goes by the team's lists: emptying botsPlanes is enough, though the plane object
    // itself was not removed.
    bc->SetRandomTarget(art, bc->teamsInfos[1]);
    EXPECT_TRUE(enemyGround.count(art->targetBot.get()));
    // An enemy team with artillery only gives no target at all.
    TeamInfo onlyArtillery;
    onlyArtillery.botsArts = bc->teamsInfos[1].botsArts;
    bc->SetRandomTarget(ground, onlyArtillery);
    // The unit still had a target from the rounds above, so this shows that the old one is dropped
    // when no suitable enemy exists.
    EXPECT_FALSE(ground->target);
}

TEST_F(ArmySpawnerTest, TheBattleStartGivesEveryUnitOfEveryTeamAnEnemy) {
    Load(GameType::Deafult, 2, 0, 10);
    // Spawn takes the team first and then the side: team 0 fights as side 2 here, so the types are
    // looked up for side 2.
    for (int i = 0; i < 4; ++i) Spawn(0, 2, TypeOf(2, BotType::Tank), Vector3(-40.f + 3.f * i, 0.f, -50.f));
    Spawn(0, 2, TypeOf(2, BotType::Artillery), Vector3(-30.f, 0.f, -55.f));
    gc->StartBattle();
    for (int t = 0; t < 2; ++t)
        for (int id = 0; id < bc->teamsInfos[static_cast<std::size_t>(t)].botsCount(); ++id) {
            Bot* b = bc->teamsInfos[static_cast<std::size_t>(t)].GetBot(id);
            // Stops the test before the next line would follow an unset target. GetBot numbers a
            // team's units across all its kinds, so artillery and planes are covered too.
            ASSERT_TRUE(b->target) << "team " << t << " unit " << id;
            EXPECT_NE(b->targetBot->teamId, t);
        }
}

TEST_F(ArmySpawnerTest, OnlyTheLastGroundUnitAfterTheStartDecidesTheBattle) {
    struct Row {
        const char* why;
        bool started;
        BotType removed;  // team 1 keeps one unit of each kind; this kind's is removed
        bool decided;
    };
    const Row rows[] = {
        {"the last plane", true, BotType::Plane, false},
        {"the last artillery piece", true, BotType::Artillery, false},
        {"the last ground unit, while a plane still flies", true, BotType::Tank, true},
        {"the last ground unit before the start", false, BotType::Tank, false},
    };
    for (const Row& r : rows) {
        // The third row ends with the clock at half speed and the fourth expects it at 1, so the
        // rows cannot share a battle.
        Restart();
        // Tests that count calls on rec call Link after any Restart and before Load.
        Link();
        Budget(1);
        SetCosts(1, 1000);
        Load(GameType::Sandbox);
        TeamInfo& team = bc->teamsInfos[1];
        // Drops whatever Load spawned, so that team 1 ends up with exactly one unit of each kind
        // and removing one empties that kind.
        team.botsTanks.clear();
        team.botsPlanes.clear();
        team.botsArts.clear();
        Bot* tank = Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(40.f, 0.f, 60.f));
        Bot* plane = Spawn(1, 1, TypeOf(1, BotType::Plane), Vector3(40.f, 20.f, 60.f));
        Bot* art = Spawn(1, 1, TypeOf(1, BotType::Artillery), Vector3(50.f, 0.f, 60.f));
        Spawn(0, 0, TypeOf(0, BotType::Tank), Vector3(40.f, 0.f, -60.f));
        // The flag is set directly instead of through StartBattle, so the rows differ only in what
        // the loss check looks at.
        gc->isStartBattle = r.started;
        bc->RemoveBot(r.removed == BotType::Tank ? tank : r.removed == BotType::Plane ? plane : art, 1);
        EXPECT_EQ(gc->isGameEnd, r.decided) << r.why;
        // A decision shows in three places at once: the end flag, one hidden game menu and the
        // half-speed clock. An undecided row must leave all three untouched.
        EXPECT_EQ(rec.Count("HideGameMenu"), r.decided ? 1 : 0) << r.why;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), r.decided ? 0.5f : 1.f) << r.why;
    }
}

TEST_F(ArmySpawnerTest, APlaneTouchedDownOnAnotherIsPushedSidewaysUntilItsSpotIsFree) {
    Link();
    Load(GameType::Sandbox);
    bc->planeHieghtRange = 0.f;  // both at the same height
    const int type = TypeOf(0, BotType::Plane);
    const Vector3 spot(60.f, 0.f, -60.f);
    // With a type given, the unit does not depend on what is picked in the HUD.
    Bot* first = bc->SpawnBotInZone(spot, type);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->position(), spot + Vector3(0.f, bc->planeHieght, 0.f));
    Bot* second = bc->SpawnBotInZone(spot, type);
    ASSERT_NE(second, nullptr);
    // Whole steps of one unit along its right until a sphere of radius 2 no longer touches the
    // first plane's box.
    const float halfWidth = first->GetComponent<engine::BoxCollider>()->size().x * 0.5f;
    // The smallest whole step beyond 2 + halfWidth. With a half width of 1 the sum is 3, where the
    // sphere still touches the box, so the plane stops at 4; with 1.5 the sum is 3.5 and it also
    // stops at 4.
    const float steps = std::floor(2.f + halfWidth) + 1.f;
    EXPECT_EQ(second->transform()->position(), first->transform()->position() + Vector3(steps, 0.f, 0.f));
    // The table is indexed by team and then by side, and both planes belong to team 0 and side 0.
    EXPECT_EQ(gc->countVehicles[0][0], 2);
    EXPECT_EQ(rec.Count("UpdateInfo"), 2);
}

TEST_F(ArmySpawnerTest, PlacingThroughTheHudChargesItsPointsAndCarriesThePlayersUpgrades) {
    Link();
    Load(GameType::Deafult, 1, 2, 0);
    const int type = TypeOf(1, BotType::Tank);
    VehicleInfo& v = pd->countrys[1].possibleVehicles[static_cast<std::size_t>(type)];
    // Written after Load: the levels are read when the unit is placed. Entry 0 raises the armour
    // and entry 2 the damage, 5% a level, so 2 and 4 give the factors 1.1 and 1.2 below.
    v.upgrades = {2, 0, 4, 0, 0};
    // -1 stands for no unit picked; the call without a type takes it from here.
    rec.picked = -1;
    bc->SpawnBotInZone(Vector3(-40.f, 0.f, -50.f));
    EXPECT_EQ(bc->teamsInfos[0].botsCount(), 0) << "nothing picked, nothing placed";
    rec.picked = type;
    rec.points = 1000;
    bc->SpawnBotInZone(Vector3(-40.f, 0.f, -50.f));
    ASSERT_EQ(bc->teamsInfos[0].botsTanks.size(), 1u);
    Bot* b = bc->teamsInfos[0].botsTanks[0];
    EXPECT_EQ(rec.points, 1000 - v.pointsCost);
    EXPECT_FLOAT_EQ(b->maxArmor, v.startParams[0] * 1.1f);
    EXPECT_FLOAT_EQ(b->damage, v.startParams[2] * 1.2f);
    EXPECT_EQ(b->idInCountry, type);
    // The digit is the side, 1, and not the team, which is 0.
    EXPECT_EQ(b->name().substr(0, 2), "1_") << "the object name starts with the side's digit";
    EXPECT_EQ(gc->countVehicles[0][1], 1);
    // The team has a single, undamaged tank, so the sum is that tank's full armour.
    EXPECT_FLOAT_EQ(bc->teamsInfos[0].totalTanksHealth(), b->maxArmor);
}

}  // namespace
