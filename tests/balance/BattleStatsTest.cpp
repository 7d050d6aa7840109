// The per-unit statistics: the ledger's arithmetic, and a whole simulated battle whose unit records
// must add up to what the team rosters counted on their own.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SimulateCommand.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleStats.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"

namespace toyfront {
namespace {

// Checks the battle statistics first by hand and then against whole simulated battles. Add gives a
// unit its id, Start opens the counting, the Count calls book events under that id, and Finish
// fixes the moment of decision; Units then reads the records at a given time and ByType sums them
// by team and type. The simulated tests compare the unit records with the team totals kept
// separately and with the sums in the JSON output. Their fixture needs loaded content and keeps
// settings in memory.
TEST(BattleStatsTest, HitsCreditTheShooterAndChargeTheTarget) {
    BattleStats s;
    const int a = s.Add(0, 0, 2, BotType::Tank, "Machinegunner");
    const int b = s.Add(1, 1, 0, BotType::Tank, "Trooper");
    const int c = s.Add(1, 1, 5, BotType::Plane, "Biplane");
    s.Start(10.0);
    s.CountShot(a);
    s.CountShot(a);
    s.CountShot(a);
    // The arguments are shooter, target, damage and whether the hit killed. The two hits give a 30
    // + 12.5 = 42.5 dealt and one kill; the death itself is reported separately, with its time.
    s.CountHit(a, b, 30.0, false);
    s.CountHit(a, b, 12.5, true);
    s.CountDeath(b, 14.0);
    s.CountHit(c, a, 7.0, false);
    // Ids the ledger never gave (a projectile of a unit made outside the spawner) count nothing.
    s.CountShot(-1);
    // Only the shooter's half is dropped here: the target has a record and is still charged.
    s.CountHit(-1, a, 3.0, false);
    s.Finish(25.0);

    const std::vector<UnitStats> u = s.Units(40.0);
    // Records come back in the order they were added, so u[0] is a, u[1] is b and u[2] is c.
    ASSERT_EQ(u.size(), 3u);
    EXPECT_EQ(u[0].shots, 3);
    EXPECT_EQ(u[0].hits, 2);
    EXPECT_EQ(u[0].kills, 1);
    EXPECT_DOUBLE_EQ(u[0].damageDealt, 42.5);
    EXPECT_DOUBLE_EQ(u[0].damageTaken, 10.0) << "7 from the plane and 3 from a shooter without a record";
    EXPECT_DOUBLE_EQ(u[1].damageTaken, 42.5);
    EXPECT_FALSE(u[1].alive);
    EXPECT_EQ(u[2].hits, 1);
    EXPECT_EQ(u[2].kills, 0);
}

TEST(BattleStatsTest, TimeAliveRunsFromTheStartToDeathOrDecision) {
    struct Row {
        const char* why;
        bool finish;
        double diedAt;  // < 0: survives
        double now;
        double expected;
    };
    // With the start at 10 and the decision at 25, a death at 18 gives 8 seconds, survival gives
    // 25 - 10 = 15, and an undecided battle read at 31 gives 21. A death at 27 still gives 15.
    const Row rows[] = {
        {"died in the fight", true, 18.0, 50.0, 8.0},
        {"survived to the decision", true, -1.0, 50.0, 15.0},
        {"still fighting, undecided", false, -1.0, 31.0, 21.0},
        {"a hit landing after the decision does not stretch it", true, 27.0, 50.0, 15.0},
    };
    for (const Row& r : rows) {
        BattleStats s;
        const int id = s.Add(0, 0, 0, BotType::Tank, "Rookie");
        s.Start(10.0);
        // The death is reported before or after Finish according to its time, so the ledger sees
        // events in the order a battle would send them.
        if (r.diedAt >= 0.0 && r.diedAt < 25.0) s.CountDeath(id, r.diedAt);
        if (r.finish) s.Finish(25.0);
        if (r.diedAt >= 25.0) s.CountDeath(id, r.diedAt);
        EXPECT_DOUBLE_EQ(s.Units(r.now).at(0).secondsAlive, r.expected) << r.why;
    }
}

TEST(BattleStatsTest, PlacementIsNotCountedAndTakenBackUnitsLeave) {
    BattleStats s;
    const int kept = s.Add(0, 0, 1, BotType::Tank, "Rifleman");
    const int takenBack = s.Add(0, 0, 3, BotType::Tank, "Shooter");
    s.CountDistance(kept, 5.0);  // walking into place before the start
    s.Remove(takenBack);
    s.Start(0.0);
    s.CountDistance(kept, 2.5);
    // The id of a removed unit may still turn up in later calls; it must neither bring the record
    // back nor credit the unit that stayed.
    s.CountShot(takenBack);
    const std::vector<UnitStats> u = s.Units(3.0);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].name, "Rifleman");
    EXPECT_DOUBLE_EQ(u[0].distance, 2.5);
}

TEST(BattleStatsTest, ByTypeSumsEachTeamsTypesInTeamThenTypeOrder) {
    auto unit = [](int team, int type, const char* name, int kills, int shots, bool alive) {
        UnitStats u;
        u.team = team;
        u.side = team * 2;
        u.unitType = type;
        u.name = name;
        u.kills = kills;
        u.shots = shots;
        u.alive = alive;
        return u;
    };
    // The two units of team 1 and type 3 stand first and last, so the sums must join units that
    // are not neighbours and the result must be sorted. Their kills give 1 + 3 = 4 and their shots
    // 4 + 6 = 10, with one of the two surviving.
    const std::vector<UnitStats> units = {unit(1, 3, "c", 1, 4, true), unit(0, 5, "b", 2, 1, true),
                                          unit(0, 1, "a", 0, 2, false), unit(1, 3, "c", 3, 6, false)};
    const std::vector<UnitTypeStats> t = BattleStats::ByType(units);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].name, "a");
    EXPECT_EQ(t[1].name, "b");
    EXPECT_EQ(t[2].name, "c");
    EXPECT_EQ(t[2].units, 2);
    EXPECT_EQ(t[2].survivors, 1);
    EXPECT_EQ(t[2].kills, 4);
    EXPECT_EQ(t[2].shots, 10);
    // A type that lost all its units keeps its row, with zero survivors.
    EXPECT_EQ(t[0].survivors, 0);
}

class SimulatedBattleStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Content already loaded in this process is used again, so the directory is read only when
        // there is none.
        if (!GameSetup::hasContent()) {
            std::string error;
            ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
        }
        engine::Settings::Use(store.get());
    }
    // The settings are detached here because the store is a member and is destroyed after
    // TearDown; a pointer left in place would outlive it.
    void TearDown() override { engine::Settings::Use(nullptr); }
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
};

TEST_F(SimulatedBattleStatsTest, UnitRecordsAddUpToTheTeamsOwnCounts) {
    SimulationSettings s;
    s.side = 1;
    s.enemy = 2;
    s.mission = 12;
    s.seed = 5;
    s.points = 300;
    s.frameSeconds = 0.02f;
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(BattleSimulator::Run(s, r, error)) << error;
    // The checks on time alive need a decided battle, because a survivor's time is compared with
    // the length of the battle.
    ASSERT_TRUE(r.winner.has_value());
    ASSERT_EQ(r.teams.size(), 2u);

    struct Sum {
        int units = 0, dead = 0, shots = 0, hits = 0, kills = 0;
        double dealt = 0.0, taken = 0.0;
    };
    Sum sum[2];
    for (const UnitStats& u : r.unitStats) {
        ASSERT_TRUE(u.team == 0 || u.team == 1);
        Sum& t = sum[u.team];
        ++t.units;
        t.dead += u.alive ? 0 : 1;
        t.shots += u.shots;
        t.hits += u.hits;
        t.kills += u.kills;
        t.dealt += u.damageDealt;
        t.taken += u.damageTaken;
        EXPECT_EQ(u.side, u.team == 0 ? s.side : s.enemy);
        // Hits may outnumber shots, since one shell can strike several units; the factor is a
        // loose upper bound, not a rule of the ledger.
        EXPECT_LE(u.hits, u.shots * 4) << "an area shell hits a few at most";
        EXPECT_GE(u.distance, 0.0);
        EXPECT_LE(u.secondsAlive, r.seconds + 1e-6) << u.name;
        if (u.alive) {
            EXPECT_NEAR(u.secondsAlive, r.seconds, 1e-6) << "a survivor lived to the decision";
        }
    }
    for (int t = 0; t < 2; ++t) {
        const TeamResult& team = r.teams[static_cast<std::size_t>(t)];
        EXPECT_EQ(sum[t].units, team.startTanks + team.startPlanes + team.startArts);
        // The dead are worked out as starters minus those alive on the team roster, which checks
        // the alive flags against a separate count.
        EXPECT_EQ(sum[t].dead, sum[t].units - team.aliveTanks - team.alivePlanes - team.aliveArts);
        EXPECT_EQ(sum[t].shots, team.shots);
        EXPECT_EQ(sum[t].hits, team.hits);
        EXPECT_NEAR(sum[t].dealt, team.damage, 1e-6);
        // This holds only while each death is credited to a unit of the other team. A death
        // without a shooter, or by friendly fire, would break the balance.
        EXPECT_EQ(sum[t].kills, sum[1 - t].dead) << "every death is some enemy's kill";
        EXPECT_NEAR(sum[t].dealt, sum[1 - t].taken, 1e-6);
    }
    const bool someoneWalked = std::any_of(r.unitStats.begin(), r.unitStats.end(), [](const UnitStats& u) {
        return u.kind == BotType::Tank && u.distance > 1.0;
    });
    EXPECT_TRUE(someoneWalked) << "ground units close in on their targets";
}

// The status is checked with EXPECT because the ASSERT macros return without a value and so need a
// void function. The error stream is captured and dropped to end its capture before the next call.
std::string SimulateJson(std::vector<std::string> args) {
    args.insert(args.begin(), {"toyfront", "simulate"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunSimulateCommand(static_cast<int>(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    return out;
}

TEST(SimulateUnitStatsTest, JsonListsEveryUnitAndEachTypesSums) {
    const std::vector<std::string> args = {"--points", "250", "--seed", "8", "--frame-ms", "20", "--json"};
    const std::string out = SimulateJson(args);
    const nlohmann::json j = nlohmann::json::parse(out);
    ASSERT_TRUE(j.contains("unit_stats"));
    ASSERT_TRUE(j.contains("unit_types"));
    std::map<std::pair<int, int>, std::pair<int, double>> byType;  // (team, type) -> (units, damage)
    for (const auto& u : j["unit_stats"]) {
        // The first unit of a type creates its entry with zero units and zero damage.
        auto& t = byType[{u["team"].get<int>(), u["type"].get<int>()}];
        t.first += 1;
        t.second += u["damage_dealt"].get<double>();
    }
    ASSERT_EQ(j["unit_types"].size(), byType.size());
    // This pair sorts before any real team and type. The strict comparison below also refuses a
    // type listed twice.
    std::pair<int, int> previous{-1, -1};
    for (const auto& t : j["unit_types"]) {
        const std::pair<int, int> key{t["team"].get<int>(), t["type"].get<int>()};
        EXPECT_LT(previous, key) << "sorted by team, then unit type";
        previous = key;
        EXPECT_EQ(t["units"].get<int>(), byType[key].first);
        // The allowance grows with the number of units because rounding in printed figures adds
        // up: ten units may differ by 0.2.
        EXPECT_NEAR(t["damage_dealt"].get<double>(), byType[key].second, 0.02 * t["units"].get<int>());
    }
    EXPECT_EQ(SimulateJson(args), out) << "the same seed gives the same statistics, byte for byte";
}

}  // namespace
}  // namespace toyfront
