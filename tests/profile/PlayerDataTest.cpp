// The profile store: first run, the saved keys, loading, coins and experience.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "game/profile/PlayerData.h"
#include "tests/profile/ProfileFixture.h"

using namespace toyfront;
using engine::Settings;
using engine::SettingsStore;
using toyfront::test::CreateProfile;
using toyfront::test::Session;
using toyfront::test::TempDir;

namespace {

// Exercises PlayerData through the settings store it saves to: the keys and values it writes, what
// it restores, and how coins, experience and the tutorial flag change. A test makes a store, opens
// a Session that installs it as the current Settings and starts a runtime, then calls
// CreateProfile, which fills the content and wakes the profile. That order matters, because
// loading happens during creation, so stored values must be seeded first. Most tests use the
// in-memory store of the fixture; those that check reopening or flushing open a store in a
// temporary directory.
class PlayerDataTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty store. As
    // a member it also outlives the Session local to the test body.
    std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
};

TEST_F(PlayerDataTest, FirstRunWritesOnlyTheBalanceAndStartsAtLevelOne) {
    Session s(store.get());
    // Capturing must begin before the profile is created, because the two messages checked below
    // are logged during creation.
    engine::LogCapture log;
    // Set to a different value first, so that the check after creation proves the profile changed
    // it.
    engine::Screen::setSleepTimeout(engine::Screen::SystemSetting);
    PlayerData* pd = CreateProfile();
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep) << "the screen stays awake";
    ASSERT_NE(pd, nullptr);
    EXPECT_TRUE(log.Contains("Load data"));
    EXPECT_TRUE(log.Contains("load default"));
    EXPECT_EQ(pd->gold(), 0);
    EXPECT_EQ(pd->playerLevel, 1);
    EXPECT_EQ(pd->playerExp, 0);
    EXPECT_EQ(pd->countWins, 0);
    EXPECT_EQ(pd->countLose, 0);
    // The defaults reach the store only with the first save.
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"money"});
}

TEST_F(PlayerDataTest, SaveWritesEveryProgressFieldUnderItsKey) {
    Session s(store.get());
    PlayerData* pd = CreateProfile();
    // The arguments are completed, value and reward given, as the rows below show: a0 is stored as
    // completed 1 and value 7, a1 as completed 0 and reward given 1.
    AchievementSaveData a0(true, 7, false), a1(false, 3, true);
    pd->achievementsData = {&a0, &a1};
    // Indices and values are mixed on purpose, so that a key built from the wrong side, type or
    // parameter number does not find the right value by chance.
    pd->countrys[0].possibleVehicles[2].upgrades[4] = 6;
    pd->countrys[1].complitedMissions[2] = 11;
    pd->countrys[2].SandBoxBattleCount[0] = 4;
    pd->countrys[2].spendedMoneyForUpgrades = 250;
    pd->countrys[1].setWinCount(9);
    pd->countrys[0].battlesCount = 12;
    pd->countWins = 5;
    pd->countLose = 2;
    pd->tutorialShow = true;
    pd->playerLevel = 3;
    pd->playerExp = 120;
    pd->earnedGoldForAchievement = 900;
    pd->spendedGoldForAchievement = 300;
    pd->SaveData();

    struct Row {
        const char* key;
        int value;
    };
    const Row rows[] = {
        {"countrys0possibleVehicles2upgrades4", 6},  // side, unit type, parameter all in decimal
        {"countrys1complitedMissions2", 11},
        {"countrys2SandBoxBattleCount0", 4},
        {"countrys2spendedMoneyForUpgrades", 250},
        {"countrys1winCount", 9},
        {"countrys0battlesCount", 12},
        {"countWins", 5},
        {"countLose", 2},
        {"tutorialShow", 1},  // a flag is stored as 1/0
        {"playerLevel", 3},
        {"playerExp", 120},
        {"earnedGoldForAchievement", 900},
        {"spendedGoldForAchievement", 300},
        {"achievementsData.achievements0Completed", 1},
        {"achievementsData.achievements0Value", 7},
        {"achievementsData.achievements1GiveRewardToPlayer", 1},
        {"achievementsData.achievements1Completed", 0},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(store->HasKey(r.key)) << r.key;
        // The fallback of -1 occurs in no row, so a missing key cannot pass for a stored 0.
        EXPECT_EQ(store->GetInt(r.key, -1), r.value) << r.key;
    }
    // 3 sides x (3 types x 5 parameters + 3 missions + 3 sandbox counts + 3 counters), 7 profile
    // fields, 2 x 3 achievement fields, and the balance.
    EXPECT_EQ(store->Keys().size(), 3u * (15 + 3 + 3 + 3) + 7 + 6 + 1);
    // SaveData must flush as well as set the keys; without the flush the store would still report
    // changes.
    EXPECT_FALSE(store->hasUnsavedChanges());
    // The list holds pointers to a0 and a1, which are destroyed before the session declared above
    // them. Clearing it keeps the profile from reaching dead objects while the runtime shuts down.
    pd->achievementsData.clear();
}

TEST_F(PlayerDataTest, ReloadRestoresTheProfileAndRaisesEachSidesVictoryCount) {
    TempDir dir;
    {
        // The inner block ends the first session and closes its store before the directory is
        // opened again, so the second profile can only get its values from disk.
        auto disk = SettingsStore::OpenFile(dir.path());
        Session s(disk.get());
        PlayerData* pd = CreateProfile();
        pd->countrys[2].setWinCount(4);
        pd->countrys[2].spendedMoneyForUpgrades = 70;
        pd->countrys[0].possibleVehicles[1].upgrades[3] = 2;
        pd->playerLevel = 4;
        pd->playerExp = 33;
        pd->tutorialShow = true;
        // Besides the balance this raises the earned total from 0 to 125, which SaveData then
        // stores and the reloaded profile is checked for.
        pd->AddMoney(125);
        pd->SaveData();
    }
    auto disk = SettingsStore::OpenFile(dir.path());
    Session s(disk.get());
    std::vector<std::pair<int, int>> raised;  // side, value
    // The handlers are attached in the fill callback because the counts are raised while the
    // profile loads; after CreateProfile returns it would be too late. FillSmallContent has to run
    // first, since it creates the three sides being indexed.
    PlayerData* pd = CreateProfile([&raised](PlayerData& p) {
        toyfront::test::FillSmallContent(p);
        for (int i = 0; i < 3; ++i)
            p.countrys[static_cast<std::size_t>(i)].OnAddWinCount +=
                [&raised, i](int v) { raised.emplace_back(i, v); };
    });
    EXPECT_EQ(pd->gold(), 125);
    EXPECT_EQ(pd->countrys[2].winCount(), 4);
    EXPECT_EQ(pd->countrys[2].spendedMoneyForUpgrades, 70);  // its own key, untouched by the count
    EXPECT_EQ(pd->countrys[0].possibleVehicles[1].upgrades[3], 2);
    EXPECT_EQ(pd->playerLevel, 4);
    EXPECT_EQ(pd->playerExp, 33);
    EXPECT_TRUE(pd->tutorialShow);
    EXPECT_EQ(pd->earnedGoldForAchievement, 125);
    // Each side is raised once, in side order, even when its count is 0.
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 4}}));
}

TEST_F(PlayerDataTest, ARunThatEndedBeforeItsFirstSaveLoadsLevelOne) {
    // "money" exists (written by the first-run defaults), nothing else does: every counter loads
    // as 0, and the level, which would read 0 and have no rank title, is kept at 1.
    store->SetInt("money", 40);
    Session s(store.get());
    PlayerData* pd = CreateProfile();
    EXPECT_EQ(pd->playerLevel, 1);
    EXPECT_EQ(pd->playerExp, 0);
    // A first run would have written 0, so 40 shows that the stored balance was kept.
    EXPECT_EQ(pd->gold(), 40);
}

TEST_F(PlayerDataTest, AStoredLevelAboveTheTopLoadsAsTheTop) {
    store->SetInt("money", 0);
    store->SetInt("playerLevel", 14);
    Session s(store.get());
    // 10 is the top level, the same one at which AddExp below adds nothing.
    EXPECT_EQ(CreateProfile()->playerLevel, 10);
}

// The threshold is 350 + 150 * (level - 1), and experience must exceed it. At level 3 that is 650,
// so 600 + 100 = 700 gives level 4 with 50 left. From level 1 a gain of 2000 leaves 1650, more
// than the 500 level 2 needs, yet the level stays at 2 until another call.
TEST_F(PlayerDataTest, AddExpGainsAtMostOneLevelAndOnlyPastTheThreshold) {
    struct Row {
        const char* why;
        int level, exp, add;
        int wantLevel, wantExp, wantEvents;
    };
    const Row rows[] = {
        {"350 is not more than the 350 level 1 needs", 1, 0, 350, 1, 350, 0},
        {"one more point levels up, surplus kept", 1, 350, 1, 2, 1, 1},
        {"a huge gain still gives one level", 1, 0, 2000, 2, 1650, 1},
        {"level 3 needs 350 + 2 * 150 = 650", 3, 600, 100, 4, 50, 1},
        {"level 9 needs 1550", 9, 1500, 50, 9, 1550, 0},
        {"at the top level nothing is added", 10, 5, 500, 10, 5, 0},
    };
    Session s(store.get());
    PlayerData* pd = CreateProfile();
    int events = 0;
    pd->OnAddLevel += [&events] { ++events; };
    for (const Row& r : rows) {
        // All rows share one profile, so level, experience and event count are set anew for each;
        // the handler is attached just once, outside the loop, to keep one event from counting
        // twice.
        pd->playerLevel = r.level;
        pd->playerExp = r.exp;
        events = 0;
        pd->AddExp(r.add);
        EXPECT_EQ(pd->playerLevel, r.wantLevel) << r.why;
        EXPECT_EQ(pd->playerExp, r.wantExp) << r.why;
        EXPECT_EQ(events, r.wantEvents) << r.why;
    }
    pd->playerLevel = 5;
    EXPECT_EQ(pd->GetExpToNextLevel(), 350 + 150 * 4);
}

TEST_F(PlayerDataTest, AddMoneyCountsEarnedAndSpentAndFlushesTheBalance) {
    TempDir dir;
    auto disk = SettingsStore::OpenFile(dir.path());
    Session s(disk.get());
    PlayerData* pd = CreateProfile();
    int raised = 0;
    pd->OnAddMoney += [&raised] { ++raised; };
    // setGold changes the balance without touching the totals or the event: earned is still 0
    // below, and the three events counted at the end all come from AddMoney.
    pd->setGold(10);
    pd->AddMoney(-30);
    // 10 - 30: the store accepts a negative balance.
    EXPECT_EQ(pd->gold(), -20);
    EXPECT_EQ(pd->spendedGoldForAchievement, 30);
    EXPECT_EQ(pd->earnedGoldForAchievement, 0);
    pd->AddMoney(25);
    EXPECT_EQ(pd->gold(), 5);
    EXPECT_EQ(pd->earnedGoldForAchievement, 25);
    // A zero amount counts as neither earned nor spent but still raises the event.
    pd->AddMoney(0);
    EXPECT_EQ(pd->earnedGoldForAchievement, 25);
    EXPECT_EQ(pd->spendedGoldForAchievement, 30);
    EXPECT_EQ(raised, 3);
    // Written through at once: nothing waits for a save.
    EXPECT_FALSE(disk->hasUnsavedChanges());
    // A second store opened on the same directory reads what is really on disk. The fallback of 99
    // differs from 5, so a missing key would fail.
    EXPECT_EQ(SettingsStore::OpenFile(dir.path())->GetInt("money", 99), 5);
}

TEST_F(PlayerDataTest, TheBalanceIsReadFromTheStoreOnEveryUse) {
    Session s(store.get());
    PlayerData* pd = CreateProfile();
    Settings::SetInt("money", 777);
    EXPECT_EQ(pd->gold(), 777);
    // Compared after the gold() call, so keep this order: the test does not claim that _gold
    // follows the store by itself.
    EXPECT_EQ(pd->_gold, 777);
}

TEST_F(PlayerDataTest, TutorialFlagIsWrittenWithoutAFlushAndClearDataEmptiesTheStore) {
    TempDir dir;
    auto disk = SettingsStore::OpenFile(dir.path());
    Session s(disk.get());
    PlayerData* pd = CreateProfile();
    pd->SetTutorialShownAndSave();
    EXPECT_TRUE(pd->tutorialShow);
    EXPECT_EQ(disk->GetInt("tutorialShow", 0), 1);
    // Unlike AddMoney, this leaves the change waiting for a later flush.
    EXPECT_TRUE(disk->hasUnsavedChanges());
    // A key that none of the profile fields above use, to show that ClearData empties the whole
    // store and not just the profile's own keys.
    Settings::SetInt("KorvessaCoins", 5);
    pd->ClearData();
    EXPECT_FALSE(pd->tutorialShow);
    EXPECT_TRUE(disk->Keys().empty());
}

TEST_F(PlayerDataTest, ALaterCopyOfTheStoreDestroysItselfAndTheFirstSurvivesSceneLoads) {
    Session s(store.get());
    PlayerData* first = CreateProfile();
    // Built by hand because CreateProfile returns PlayerData::instance, which would be the first
    // profile here and not the copy under test.
    engine::Template second("PlayerData", [](engine::GameObject& root) { root.AddComponent<PlayerData>(); });
    engine::GameObject* copy = engine::Object::Instantiate(second);
    EXPECT_EQ(PlayerData::instance, first);
    // Destruction is only requested at this point, so the copy can still be examined.
    EXPECT_TRUE(copy->destroyRequested());
    EXPECT_TRUE(first->gameObject()->survivesSceneLoad());
}

TEST_F(PlayerDataTest, QuittingSavesTheProfile) {
    Session s(store.get());
    PlayerData* pd = CreateProfile();
    pd->countWins = 3;
    // SaveData is not called here, so the 3 can reach the store only through the quit
    // notification.
    s.runtime->NotifyApplicationQuit();
    EXPECT_EQ(store->GetInt("countWins", 0), 3);
}

}  // namespace
