// A campaign mission's own army size: the computer army spends the mission's points, the player's
// army (placed by touch or laid out for the player) keeps the full budget, and a sandbox battle
// ignores the missions.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/profile/GameContent.h"
#include "tests/support/BattleFixture.h"

namespace toyfront {
namespace {

// Checks how many points each army may spend, in a loaded battle and in the content files. The
// battle tests set the unit prices, pointsToBots and a mission's enemyPoints, then call Load and
// look at the armies it laid out, so the settings must come before Load. The content test edits
// the missions JSON in memory and checks which point values the loader takes and which it refuses.
// In both, an enemyPoints of 0 means that the mission names no budget of its own.
class MissionPointsTest : public test::BattleTest {
protected:
    // Adds up the prices of the team's tanks, planes and artillery. The side must be the one the
    // team plays, because idInCountry is an index into that side's vehicle list.
    int ArmyCost(int team, int side) const {
        int cost = 0;
        for (const Bot* b : bc->teamsInfos[static_cast<std::size_t>(team)].botsTanks)
            cost += pd->countrys[static_cast<std::size_t>(side)]
                        .possibleVehicles[static_cast<std::size_t>(b->idInCountry)]
                        .pointsCost;
        for (const Bot* b : bc->teamsInfos[static_cast<std::size_t>(team)].botsPlanes)
            cost += pd->countrys[static_cast<std::size_t>(side)]
                        .possibleVehicles[static_cast<std::size_t>(b->idInCountry)]
                        .pointsCost;
        for (const Bot* b : bc->teamsInfos[static_cast<std::size_t>(team)].botsArts)
            cost += pd->countrys[static_cast<std::size_t>(side)]
                        .possibleVehicles[static_cast<std::size_t>(b->idInCountry)]
                        .pointsCost;
        return cost;
    }
    // Every unit type of the side costs `cost`, so an army's size tells its budget exactly.
    void SetCosts(int side, int cost) {
        // The loop goes by reference so that the new price lands in the shared data the battle
        // reads, not in a copy.
        for (VehicleInfo& v : pd->countrys[static_cast<std::size_t>(side)].possibleVehicles)
            v.pointsCost = cost;
    }
};

TEST_F(MissionPointsTest, TheComputerArmySpendsTheMissionsPoints) {
    struct Row {
        const char* why;
        GameType mode;
        int missionPoints;
        int expectedEnemyUnits;
    };
    // At 100 points a unit, 500 points buy 5 units and the general 1000 buy 10. The sandbox row
    // expects no enemy units at all, so there the budget check below is what shows that the
    // mission's 500 was ignored.
    const Row rows[] = {
        {"a mission of 500 points", GameType::Deafult, 500, 5},
        {"a mission that names none fights on pointsToBots", GameType::Deafult, 0, 10},
        {"a sandbox battle ignores the missions", GameType::Sandbox, 500, 0},
    };
    for (const Row& r : rows) {
        Restart();
        pd->pointsToBots = 1000;
        SetCosts(0, 100);
        SetCosts(1, 100);
        // The missions belong to side 0, the player's, although the points are spent by the enemy.
        // Clearing them all first leaves mission 7 as the only one that can name a budget.
        for (LevelInfo& m : pd->countrys[0].levelsInfos) m.enemyPoints = 0;
        pd->countrys[0].levelsInfos[7].enemyPoints = r.missionPoints;
        Load(r.mode, 0, 1, 7);
        EXPECT_EQ(bc->teamsInfos[1].botsCount(), r.expectedEnemyUnits) << r.why;
        EXPECT_EQ(BotController::ComputerArmyBudget(),
                  r.mode == GameType::Deafult && r.missionPoints ? 500 : 1000)
            << r.why;
    }
}

TEST_F(MissionPointsTest, TheArmyLaidOutForThePlayerKeepsTheFullBudget) {
    // With this option the player's army is laid out too, so one Load gives both armies to
    // compare.
    BattleScene::options().isNeedRandomBots = true;
    pd->pointsToBots = 1000;
    // A price of 100 divides both 1000 and 300 evenly, so no points are left over and each army's
    // cost equals its budget exactly.
    SetCosts(0, 100);
    SetCosts(2, 100);
    pd->countrys[0].levelsInfos[3].enemyPoints = 300;
    Load(GameType::Deafult, 0, 2, 3);
    EXPECT_EQ(ArmyCost(0, 0), 1000);
    EXPECT_EQ(ArmyCost(1, 2), 300);
}

}  // namespace
}  // namespace toyfront

namespace toyfront {
namespace {

// An unreadable file gives empty text. For the missions file, the JSON parser would then throw and
// fail the test.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MissionPointsContentTest, MissionPointsAreReadAndCheckedWhereTheyEnter) {
    const std::filesystem::path dir = TOYFRONT_CONTENT_DIR;
    const std::string game = ReadText(dir / GameContent::kGameFile);
    const std::string sides = ReadText(dir / GameContent::kSidesFile);
    nlohmann::json missions = nlohmann::json::parse(ReadText(dir / GameContent::kMissionsFile));
    const std::vector<int> fields = {1, 2, 2, 2};
    struct Row {
        const char* why;
        nlohmann::json points;  // null: the field left out
        int expected;           // -1: refused
        const char* error;
    };
    // Leaving the field out and writing 0 are different cases: the first loads and is stored as 0,
    // the second is refused. A 0 in the loaded data can therefore only come from a missing field.
    const Row rows[] = {
        {"a mission's own army size", 640, 640, ""},
        {"left out: the even budget", nullptr, 0, ""},
        {"no army at all", 0, -1,
         "missions.json: $.sides[0].missions[4].points: expected an integer from 1 to 10000, got 0"},
        {"more than a battle can carry", 20000, -1,
         "missions.json: $.sides[0].missions[4].points: expected an integer from 1 to 10000, got 20000"},
        {"a number written as text", "700", -1,
         "missions.json: $.sides[0].missions[4].points: expected an integer, got \"700\""},
    };
    for (const Row& r : rows) {
        // Each row edits its own copy. Points are removed from every mission first, so the row's
        // value is the only one in the text and "left out" holds whatever the shipped file says.
        nlohmann::json m = missions;
        for (auto& side : m["sides"])
            for (auto& mission : side["missions"]) mission.erase("points");
        // A null row skips the assignment; assigning it would write a JSON null, which is not the
        // same as a missing field.
        if (!r.points.is_null()) m["sides"][0]["missions"][4]["points"] = r.points;
        GameContent out;
        std::string error;
        const bool ok = GameContent::LoadFromText(game, sides, m.dump(), fields, out, error);
        // An expected 0 counts as a successful load; only -1 stands for a refusal.
        EXPECT_EQ(ok, r.expected >= 0) << r.why << ": " << error;
        if (ok)
            EXPECT_EQ(out.sides[0].missions[4].enemyPoints, r.expected) << r.why;
        else
            EXPECT_EQ(error, r.error) << r.why;
    }
}

}  // namespace
}  // namespace toyfront
