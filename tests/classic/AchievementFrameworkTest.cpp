// The shared counting rule, the controller that wires the list to a scene and announces
// completions, and the saved progress: the keys composed from "achievementsData.achievements",
// the shipped list's order, and a profile reopened from its file by a fresh runtime.
#include <gtest/gtest.h>

#include "game/achievements/AchievementContent.h"
#include "tests/classic/ClassicFixture.h"
#include "tests/support/TempDir.h"

namespace toyfront {
namespace {

class AchievementFrameworkTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void TearDown() override { Stop(); }

    // Wraps the entries in a whole document, parses it and returns a list of its own, separate
    // from AchievementsData::instance. A parse error marks the test as failed and prints the
    // message, but does not stop it.
    static std::unique_ptr<AchievementsData> ListOf(const std::string& entries) {
        AchievementContent content;
        std::string error;
        EXPECT_TRUE(
            AchievementContent::LoadFromText(R"({"achievements": [)" + entries + "]}", 3, content, error))
            << error;
        return content.Create();
    }
    // Counts the host calls to ADShowNative whose parameter is 101, the trace an announcement
    // leaves. The count runs from the start of the session, so tests compare it with an earlier
    // reading.
    int Adverts101() const {
        int n = 0;
        for (const std::string& p : host->ParametersOf("ADShowNative")) n += p == "101";
        return n;
    }
};

TEST_F(AchievementFrameworkTest, TheFirstQualifyingEventCompletesWithARequiredCountOfZeroOrOne) {
    engine::Runtime runtime;
    Start(runtime);
    // A required count of 0 acts like 1: the completion check runs when an event qualifies, which
    // brings the value to 1 and so satisfies both.
    for (int require : {0, 1}) {
        SCOPED_TRACE(require);
        // The goal is set 50 above the money earned so far, because the first row's 110 coins are
        // still counted when the second row starts. Adding 10 stays below the goal, and the next
        // 100 brings the total to 110 above the start, past it.
        auto list = ListOf(R"({"kind": "CountOfEarnedMoneyAchievement", "moneyCount": )" +
                           std::to_string(pd->earnedGoldForAchievement + 50) +
                           R"(, "en": "E", "zh": "Z", "icon": "coin", "reward": 1, "require": )" +
                           std::to_string(require) + "}");
        Achievement& a = *list->at(0);
        int raised = 0;
        // Counts how often the event is raised, to show that a completion is reported once.
        a.Completed += [&raised](Achievement&) { ++raised; };
        list->ListenAchievementChanges();
        pd->AddMoney(10);
        EXPECT_EQ(a.info.value, 0) << "the condition does not hold yet: nothing counts";
        EXPECT_FALSE(a.info.completed);
        pd->AddMoney(100);
        EXPECT_EQ(a.info.value, 1);
        EXPECT_TRUE(a.info.completed);
        EXPECT_TRUE(a.info.giveRewardToPlayer);
        EXPECT_EQ(raised, 1);
        // pd outlives this list, so the list is detached before it goes; otherwise the next row's
        // money would still be reported to it.
        list->UnlistenAchievementChanges();
    }
}

TEST_F(AchievementFrameworkTest, ACompletedAchievementDoesNotAttachAgain) {
    engine::Runtime runtime;
    Start(runtime);
    auto list = ListOf(R"({"kind": "PlayerLevelAchievement", "targetLevel": 1, "en": "E", "zh": "Z",
                           "icon": "star", "reward": 1, "require": 1})");
    // A baseline instead of zero, since the session's own list may already listen to the same
    // event.
    const std::size_t before = pd->OnAddLevel.ListenerCount();
    // Set by hand, without any event. ListenAchievementChanges has to look at the flag itself and
    // skip the entry.
    list->at(0)->info.completed = true;
    list->ListenAchievementChanges();
    EXPECT_EQ(pd->OnAddLevel.ListenerCount(), before);
    // Opened again, the same entry attaches exactly one listener, which shows that the flag alone
    // made the difference. Unlisten then takes the count back to the baseline.
    list->at(0)->info.completed = false;
    list->ListenAchievementChanges();
    EXPECT_EQ(pd->OnAddLevel.ListenerCount(), before + 1);
    list->UnlistenAchievementChanges();
    EXPECT_EQ(pd->OnAddLevel.ListenerCount(), before);
}

TEST_F(AchievementFrameworkTest, OneEventCompletingTwoAchievementsShowsTwoAnnouncementsAndNoMore) {
    engine::Runtime runtime;
    Start(runtime);
    // The menu scene brings the controller that announces completions; without it the achievements
    // would complete with nothing shown.
    LoadMenu();
    AchievementsData& list = *AchievementsData::instance;
    // The shipped list earns at 5000 coins earned and at 3000 spent.
    std::vector<int> money;
    // Finds the two money achievements by the start of their kind name, so the test does not
    // depend on their places in the list.
    for (int i = 0; i < list.size(); ++i)
        if (std::string(list.at(i)->KindName()).starts_with("CountOf")) money.push_back(i);
    ASSERT_EQ(money.size(), 2u);
    // Both counters are put far beyond their goals directly, which raises no event. AddMoney(0)
    // then raises one without changing the amounts, and that single event has to complete both.
    pd->earnedGoldForAchievement = 100000;
    pd->spendedGoldForAchievement = 100000;
    // Taken after the menu has loaded, so that only calls caused by the event below are counted.
    const int adverts = Adverts101();
    pd->AddMoney(0);
    for (int i : money) EXPECT_TRUE(list.at(i)->info.completed) << i;
    EXPECT_EQ(Adverts101(), adverts + 2) << "one announcement per completion";
    ASSERT_NE(Pop(), nullptr);
    EXPECT_TRUE(Pop()->shown());
    EXPECT_EQ(Pop()->text(), "NEW ACHIEVEMENT UNLOCKED!");
    // Raises the event again while both conditions still hold. Completed entries no longer count,
    // so the values stay at 1 and no call is added.
    pd->AddMoney(0);
    EXPECT_EQ(Adverts101(), adverts + 2) << "nothing new completed";
    for (int i : money) EXPECT_EQ(list.at(i)->info.value, 1);
}

TEST_F(AchievementFrameworkTest, TheAnnouncementIsInTheCurrentLanguage) {
    engine::Runtime runtime;
    Start(runtime);
    // Chosen before the menu loads and before anything completes, so the announcement text has to
    // come from this language.
    LanguageManager::mLanguage = Language::Chinese;
    LoadMenu();
    pd->AddExp(100000);  // level 2
    // Jumps close to the goal instead of earning each level; the next AddExp makes the step to 10
    // and raises the level event.
    pd->playerLevel = 9;
    pd->AddExp(100000);  // level 10: the level achievements complete
    ASSERT_NE(Pop(), nullptr);
    EXPECT_TRUE(Pop()->shown());
    EXPECT_EQ(Pop()->text(), "新的成就已解锁!");
}

TEST_F(AchievementFrameworkTest, FirstRunLeavesEveryAchievementOpenWithNothingToCollect) {
    engine::Runtime runtime;
    Start(runtime);
    // Guards the loop below, which would pass on an empty list without checking anything.
    ASSERT_GT(AchievementsData::instance->size(), 0);
    for (auto& a : AchievementsData::instance->achievements) {
        EXPECT_FALSE(a->info.completed);
        EXPECT_EQ(a->info.value, 0);
        EXPECT_FALSE(a->info.giveRewardToPlayer);
    }
}

// The position in the list is the save identity: this table fails when the shipped list is
// reordered or an entry is dropped (add new ones at the end and extend the table).
TEST_F(AchievementFrameworkTest, TheShippedListKeepsItsOrder) {
    engine::Runtime runtime;
    Start(runtime);
    // The same kind may stand in several places, so this table notices a move between kinds but
    // not a swap of two entries of one kind.
    const std::vector<std::string> kinds = {"WinCountAtCountryAchievement",
                                            "WinCountAtCountryAchievement",
                                            "WinCountAtCountryAchievement",
                                            "WinCountAchievement",
                                            "CountOfEarnedMoneyAchievement",
                                            "CountOfSpendedMoneyAchievement",
                                            "PlayerLevelAchievement",
                                            "PlayerLevelAchievement",
                                            "AllLevelUpgradeAchievement",
                                            "MaxLevelUpgradeAchievement",
                                            "AllWinAtCountryAchievement",
                                            "AllWinAtCountryAchievement",
                                            "AllWinAtCountryAchievement",
                                            "SandboxBattleCountCbyCAchievement",
                                            "OnlyOneTypeOfUnits",
                                            "WinWithMoreThan100PTS"};
    const AchievementsData& list = *AchievementsData::instance;
    // At least, not exactly: entries added at the end pass, and only the positions named in the
    // table are compared.
    ASSERT_GE(list.size(), static_cast<int>(kinds.size()));
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(list.at(static_cast<int>(i))->KindName(), kinds[i]) << i;
    // The set drops repeats, so its size is the number of different kinds. The table's 16 entries
    // hold 11, and an entry of a new kind raises this number.
    std::set<std::string> all;
    for (auto& a : list.achievements) all.insert(a->KindName());
    EXPECT_EQ(all.size(), 11u) << "every kind has at least one achievement";
}

TEST_F(AchievementFrameworkTest, ProgressIsSavedUnderItsKeysAndReopenedByAFreshRuntime) {
    engine::test::TempDir dir("achievements");
    int index = -1;
    {
        // Opened before the runtime in the same scope, so the store is destroyed after the runtime
        // that uses it.
        auto disk = engine::SettingsStore::OpenFile(dir.path());
        ASSERT_TRUE(disk);
        engine::Runtime runtime;
        Start(runtime, disk.get());
        LoadMenu();
        AchievementsData& list = *AchievementsData::instance;
        // Stops at the first match. The index is needed again in the second half, where it forms
        // the saved keys.
        for (int i = 0; i < list.size() && index < 0; ++i)
            if (std::string(list.at(i)->KindName()) == "WinCountAchievement") index = i;
        ASSERT_GE(index, 0);
        // Two separate steps, because progress counts events: each new win raises the value by 1,
        // so it ends at 2.
        pd->countrys[1].setWinCount(1);
        pd->countrys[1].setWinCount(2);  // two of the ten victories
        // Entry 0 is filled in by hand with both flags set. Together with the unfinished entry it
        // covers both states of the flags in the file.
        list.at(0)->info = AchievementSaveData(true, 1, true);
        pd->SaveData();
        // Ends the first session explicitly, so that the second half can start again from nothing
        // but the file.
        Stop();
    }
    // Makes sure the global settings do not point at the first store, whose life ended with the
    // block above.
    engine::Settings::Use(nullptr);
    {
        // The file itself, read by name.
        auto disk = engine::SettingsStore::OpenFile(dir.path());
        ASSERT_TRUE(disk);
        // The parts are joined without a separator: index 3 gives
        // "achievementsData.achievements3", followed by "Value", "Completed" or
        // "GiveRewardToPlayer".
        const std::string key = "achievementsData.achievements" + std::to_string(index);
        // The default of -1 tells a missing key from a saved 0, which matters for the two flags
        // that are expected to be 0.
        EXPECT_EQ(disk->GetInt(key + "Value", -1), 2);
        EXPECT_EQ(disk->GetInt(key + "Completed", -1), 0);
        EXPECT_EQ(disk->GetInt(key + "GiveRewardToPlayer", -1), 0);
        EXPECT_EQ(disk->GetInt("achievementsData.achievements0Completed", -1), 1);
        EXPECT_EQ(disk->GetInt("achievementsData.achievements0GiveRewardToPlayer", -1), 1);

        // A new runtime on the same store holds no state from the first session, so the values
        // checked below must have been loaded.
        engine::Runtime runtime;
        Start(runtime, disk.get());
        const AchievementsData& list = *AchievementsData::instance;
        EXPECT_EQ(list.at(index)->info.value, 2);
        EXPECT_FALSE(list.at(index)->info.completed);
        EXPECT_TRUE(list.at(0)->info.completed);
        EXPECT_TRUE(list.at(0)->info.giveRewardToPlayer);
        Stop();
    }
}

TEST_F(AchievementFrameworkTest, BrokenListsAreRefusedWithTheirPath) {
    // Each row breaks one thing: an unknown kind, a field that belongs to another kind, an id out
    // of range, a missing text, an unknown icon, a negative reward, an object in place of the
    // list, and text that ends too early.
    const struct {
        const char* text;
        const char* expected;  // part of the message
    } rows[] = {
        {R"({"achievements": [{"kind": "NoSuchKind", "en": "E", "zh": "Z", "icon": "star", "reward": 1, "require": 1}]})",
         "$.achievements[0].kind"},
        {R"({"achievements": [{"kind": "PlayerLevelAchievement", "targetLevel": 2, "countryId": 1, "en": "E", "zh": "Z", "icon": "star", "reward": 1, "require": 1}]})",
         "countryId"},
        {R"({"achievements": [{"kind": "WinCountAtCountryAchievement", "countryId": 3, "winsCount": 1, "en": "E", "zh": "Z", "icon": "star", "reward": 1, "require": 1}]})",
         "countryId"},
        {R"({"achievements": [{"kind": "MaxLevelUpgradeAchievement", "paramId": 5, "en": "E", "zh": "Z", "icon": "star", "reward": 1, "require": 1}]})",
         "paramId"},
        {R"({"achievements": [{"kind": "WinCountAchievement", "zh": "Z", "icon": "star", "reward": 1, "require": 1}]})",
         "en"},
        {R"({"achievements": [{"kind": "WinCountAchievement", "en": "E", "zh": "Z", "icon": "Spiral", "reward": 1, "require": 1}]})",
         "icon"},
        {R"({"achievements": [{"kind": "WinCountAchievement", "en": "E", "zh": "Z", "icon": "star", "reward": -5, "require": 1}]})",
         "reward"},
        {R"({"achievements": {}})", "achievements"},
        {R"({"achievements": [)", "achievements.json"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        AchievementContent content;
        std::string error;
        // The 3 is the same argument ListOf passes; with it, the row with countryId 3 is already
        // out of range.
        EXPECT_FALSE(AchievementContent::LoadFromText(row.text, 3, content, error));
        EXPECT_NE(error.find(row.expected), std::string::npos) << error;
        // Besides the part that differs per row, each message has to name the content file, so a
        // broken entry can be traced from the log alone.
        EXPECT_NE(error.find("achievements.json"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace toyfront
