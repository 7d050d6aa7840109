// The end of a battle lands in the profile as one transaction: counters, coins, experience and
// the earned-coin counter together, so that stopping the process at any moment leaves the battle
// counted wholly or not at all.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/TempDir.h"

namespace toyfront {
namespace {

class SettlementTest : public test::BattleTest {
protected:
    // A fresh profile on disk.
    void UseFile() {
        TearDown();
        store.reset();
        _dir = std::make_unique<engine::test::TempDir>("settlement");
        store = engine::SettingsStore::OpenFile(_dir->path());
        SetUp();
        Link();
    }
    std::unique_ptr<engine::test::TempDir> _dir;
};

TEST_F(SettlementTest, ABattleIsSettledInOneCommit) {
    struct Row {
        const char* why;
        GameType mode;
        bool win;
    };
    const Row rows[] = {
        {"a campaign victory", GameType::Deafult, true},
        {"a campaign defeat", GameType::Deafult, false},
        {"a sandbox battle", GameType::Sandbox, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        UseFile();
        Load(r.mode);
        pd->AddExp(40);  // what the army spawner adds at the decision, in memory
        const std::uint64_t before = store->commits();
        const int coinsBefore = pd->gold();
        if (r.win)
            gc->Win();
        else
            gc->Lose();
        RunSeconds(1.5f);
        ASSERT_TRUE(gc->isResultPaid());
        EXPECT_EQ(store->commits() - before, 1u) << "every write of the settlement in one transaction";
        EXPECT_FALSE(store->hasUnsavedChanges());

        // What another process would read from the file now.
        auto onDisk = engine::SettingsStore::OpenFile(_dir->path());
        const int paid = gc->reward;
        EXPECT_GT(paid, 0);
        EXPECT_EQ(onDisk->GetInt("money"), coinsBefore + paid);
        EXPECT_EQ(onDisk->GetInt("earnedGoldForAchievement"), pd->earnedGoldForAchievement);
        EXPECT_EQ(onDisk->GetInt("playerExp"), pd->playerExp);
        EXPECT_EQ(onDisk->GetInt("countWins"), pd->countWins);
        EXPECT_EQ(onDisk->GetInt("countLose"), pd->countLose);
        EXPECT_EQ(pd->countWins + pd->countLose, r.mode == GameType::Deafult ? 1 : 0);
    }
}

TEST_F(SettlementTest, SumsOfTheProfileStopAtTheEndsOfInt) {
    struct Row {
        const char* why;
        std::vector<int> changes;
        int gold, earned, spent;
    };
    const Row rows[] = {
        {"three rewards of a billion", {1000000000, 1000000000, 1000000000}, INT_MAX, INT_MAX, 0},
        {"the most negative change", {INT_MIN}, INT_MIN, 0, INT_MAX},
        {"spending past the bottom", {-2000000000, -2000000000}, INT_MIN, 0, INT_MAX},
        {"back from the top", {INT_MAX, 5, -10}, INT_MAX - 10, INT_MAX, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Restart();
        for (int c : r.changes) pd->AddMoney(c);
        EXPECT_EQ(pd->gold(), r.gold);
        EXPECT_EQ(pd->earnedGoldForAchievement, r.earned);
        EXPECT_EQ(pd->spendedGoldForAchievement, r.spent);
    }
    Restart();
    pd->playerLevel = 1;
    pd->playerStartLevelExpCount = INT_MAX;
    pd->AddExp(INT_MAX);
    pd->AddExp(INT_MAX);
    EXPECT_EQ(pd->playerExp, INT_MAX) << "experience stops at the top too";
}

}  // namespace
}  // namespace toyfront
