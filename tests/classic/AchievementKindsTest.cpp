// The eleven achievement kinds against the real owners of their events: the profile store, the
// battle controller of a loaded battle scene, a classic menu controller's upgrades menu and the
// battle menus' last-battle event (OnAllBattlesWin). Each kind counts its own event and none of the others, and
// completes once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "game/achievements/AchievementContent.h"
#include "game/achievements/OnlyOneTypeOfUnits.h"
#include "game/battle/GameController.h"
#include "game/menus/GameMenuController.h"
#include "game/menus/UpgradesMenu.h"
#include "game/scenes/BattleScene.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Builds one-entry achievement lists from JSON and drives them with events raised on live game
// objects: the profile store, the battle controller, the upgrades menu and the battle menus. A
// test gets its list from ListOf, attaches it with ListenAchievementChanges, raises events through
// Fire or direct calls, reads the count in info.value, then detaches. The attachment comes first
// because events raised earlier are not counted. The profile and the completions counter are
// shared by everything inside one test, so rows of the table test see the wins and levels left by
// earlier rows.
class AchievementKindsTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        Start(runtime);
        // The battle scene needs its first frames before GameController::instance is read below;
        // the battle menus used further down come from this scene too.
        engine::SceneManager::LoadScene(BattleScene::kName);
        runtime.RunFrames(2);
        gc = GameController::instance;
        ASSERT_NE(gc, nullptr);
        // The upgrades menu's events, owned by a classic menu controller.
        engine::GameObject* menus = engine::GameObject::Create("ClassicMenus");
        // The menu is made first so that the controller can be given it before the next frame
        // runs.
        upgrades = menus->AddComponent<UpgradesMenu>();
        menus->AddComponent<MenuController>()->upgradesMenu = upgrades;
        battleMenus = GameMenuController::instance;
        ASSERT_NE(battleMenus, nullptr) << "the battle scene's menus raise the last-battle event";
        runtime.RunFrames(1);
        // The last-battle event carries no side, so the kind looks at the selected one. Side 0
        // matches the countryId 0 used in the table.
        pd->selectedCountry = 0;
    }
    void TearDown() override { Stop(); }

    // Parses the entries as a content document and hands the caller a list of its own. The check
    // is EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<AchievementsData> ListOf(const std::string& entries) {
        AchievementContent content;
        std::string error;
        EXPECT_TRUE(
            AchievementContent::LoadFromText(R"({"achievements": [)" + entries + "]}", 3, content, error))
            << error;
        auto list = content.Create();
        // The handler writes to the fixture's counter, so a list must not be used after its
        // fixture is gone.
        for (auto& a : list->achievements) a->Completed += [this](Achievement&) { ++completions; };
        return list;
    }

    // Turns a trigger name into one event; an unknown name does nothing. The arguments match the
    // table's parameters: 3 is the upgrade row's targetLevel, 2 its paramId neighbour's value and
    // 5 the sandbox battleCount. Wins add one to the current count, so firing again is a new
    // victory and not a repeated assignment.
    void Fire(const std::string& trigger) {
        if (trigger == "money") pd->AddMoney(10);
        if (trigger == "level") pd->AddExp(pd->GetExpToNextLevel() + 1);
        if (trigger == "win0") pd->countrys[0].setWinCount(pd->countrys[0].winCount() + 1);
        if (trigger == "upgradeMin") upgrades->OnUpgradeCheckMinLevel.Invoke(3);
        if (trigger == "upgradeMax") upgrades->OnMaxUpgradeLevel.Invoke(2);
        if (trigger == "allWin") battleMenus->OnAllBattlesWin.Invoke();
        if (trigger == "sandbox") gc->OnSanboxBattleStart.Invoke(5);
        if (trigger == "oneKind") gc->OnlyOneTypeOfUnits.Invoke();
        if (trigger == "saved100") gc->WinWithSaved100PTS.Invoke();
    }

    engine::Runtime runtime;
    GameController* gc = nullptr;
    UpgradesMenu* upgrades = nullptr;
    GameMenuController* battleMenus = nullptr;
    int completions = 0;
};

// Each name here needs a branch in Fire. A trigger missing from this list is never tried as a
// foreign event, so a kind that wrongly counted it would still pass.
const std::vector<std::string> kTriggers = {"money",  "level",   "win0",    "upgradeMin", "upgradeMax",
                                            "allWin", "sandbox", "oneKind", "saved100"};

TEST_F(AchievementKindsTest, EachKindCountsOnlyItsOwnEventAndCompletesOnce) {
    // Marks are low enough for one firing to count. With moneyCount 0 even the spending kind
    // counts an earning of 10, because a spent total of 0 already reaches 0.
    const struct {
        const char* params;            // the kind and its parameters
        // Order matters for the two-stage kinds: a win before the special victory would not count.
        std::vector<std::string> own;  // what makes it count, in order
    } rows[] = {
        {R"("kind": "CountOfEarnedMoneyAchievement", "moneyCount": 0)", {"money"}},
        {R"("kind": "CountOfSpendedMoneyAchievement", "moneyCount": 0)", {"money"}},
        {R"("kind": "PlayerLevelAchievement", "targetLevel": 2)", {"level"}},
        {R"("kind": "AllLevelUpgradeAchievement", "targetLevel": 3)", {"upgradeMin"}},
        {R"("kind": "MaxLevelUpgradeAchievement", "paramId": 2)", {"upgradeMax"}},
        {R"("kind": "AllWinAtCountryAchievement", "countryId": 0)", {"allWin"}},
        {R"("kind": "WinCountAtCountryAchievement", "countryId": 0, "winsCount": 1)", {"win0"}},
        {R"("kind": "SandboxBattleCountCbyCAchievement", "battleCount": 5)", {"sandbox"}},
        // The two-stage kinds count the win that follows their special victory.
        {R"("kind": "OnlyOneTypeOfUnits", "countryId": 0, "winsCount": 1)", {"oneKind", "win0"}},
        {R"("kind": "WinWithMoreThan100PTS", "countryId": 0, "winsCount": 1)", {"saved100", "win0"}},
        {R"("kind": "WinCountAchievement")", {"win0"}},
    };
    // The profile is not reset between rows. The six rows before WinCountAtCountryAchievement each
    // fire win0 as a foreign event, so its winsCount of 1 is already passed when its own win
    // arrives, and that win still counts.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.params);
        completions = 0;
        auto list = ListOf(std::string("{") + row.params +
                           R"(, "en": "E", "zh": "Z", "icon": "star", "reward": 10, "require": 1})");
        Achievement& a = *list->at(0);
        list->ListenAchievementChanges();
        // The set only answers which triggers to hold back; the vector keeps the firing order. For
        // a two-stage kind both stages are held back here, so a plain win on its own is left to a
        // later test.
        const std::set<std::string> own(row.own.begin(), row.own.end());
        for (const std::string& t : kTriggers)
            if (!own.count(t)) Fire(t);
        EXPECT_EQ(a.info.value, 0) << "counted another kind's event";
        EXPECT_FALSE(a.info.completed);
        for (const std::string& t : row.own) Fire(t);
        EXPECT_EQ(a.info.value, 1);
        EXPECT_TRUE(a.info.completed);
        EXPECT_TRUE(a.info.giveRewardToPlayer);
        // The second round raises real changes again, such as one more win, so an unchanged value
        // shows that completion stopped the counting.
        for (const std::string& t : row.own) Fire(t);
        EXPECT_EQ(a.info.value, 1) << "a completed achievement stops counting";
        EXPECT_EQ(completions, 1) << "completes once";
        // The list is freed at the end of this pass while the event owners live on, so it is
        // detached before the next row fires.
        list->UnlistenAchievementChanges();
    }
}

TEST_F(AchievementKindsTest, MoneyKindsReadTheTotalsSoEveryLaterChangeCounts) {
    // A requirement of 3 keeps the achievement open at a count of 2, so the last check tests
    // detaching and not completion.
    auto list = ListOf(R"({"kind": "CountOfSpendedMoneyAchievement", "moneyCount": 30, "en": "E", "zh": "Z",
                           "icon": "coin", "reward": 1, "require": 3})");
    Achievement& a = *list->at(0);
    list->ListenAchievementChanges();
    pd->AddMoney(-20);
    EXPECT_EQ(a.info.value, 0) << "20 spent is below 30";
    pd->AddMoney(-10);
    EXPECT_EQ(a.info.value, 1) << "30 spent reaches the mark";
    pd->AddMoney(+5);
    EXPECT_EQ(a.info.value, 2) << "an earning raises the same event and the total still holds";
    list->UnlistenAchievementChanges();
    // Another coin spent would make 31, still past 30, and would bring the third count if the list
    // were attached.
    pd->AddMoney(-1);
    EXPECT_EQ(a.info.value, 2) << "detached";
}

TEST_F(AchievementKindsTest, LevelKindCountsFromItsTargetLevelOn) {
    auto list = ListOf(R"({"kind": "PlayerLevelAchievement", "targetLevel": 3, "en": "E", "zh": "Z",
                           "icon": "rank", "reward": 1, "require": 1})");
    Achievement& a = *list->at(0);
    list->ListenAchievementChanges();
    pd->AddExp(pd->GetExpToNextLevel() + 1);
    ASSERT_EQ(pd->playerLevel, 2);
    EXPECT_EQ(a.info.value, 0);
    // The experience needed is asked for again because the level has changed; one point more than
    // that carries the player from level 2 to 3.
    pd->AddExp(pd->GetExpToNextLevel() + 1);
    ASSERT_EQ(pd->playerLevel, 3);
    EXPECT_EQ(a.info.value, 1);
    EXPECT_TRUE(a.info.completed);
    list->UnlistenAchievementChanges();
}

TEST_F(AchievementKindsTest, AllLevelUpgradeLooksAtTheUnitTypeJustBoughtOnly) {
    auto list = ListOf(R"({"kind": "AllLevelUpgradeAchievement", "targetLevel": 1, "en": "E", "zh": "Z",
                           "icon": "plus", "reward": 1, "require": 1})");
    Achievement& a = *list->at(0);
    list->ListenAchievementChanges();
    pd->setGold(100000);
    // Writing the levels directly raises no purchase event, so type 1 is complete but was not just
    // bought.
    pd->countrys[0].possibleVehicles[1].upgrades = {1, 1, 1, 1, 1};  // another unit type done already
    // This purchase lifts one parameter of type 0 to level 1 and leaves its lowest at 0, below the
    // target of 1.
    ASSERT_TRUE(upgrades->OnUpgradeButtonClick(0, 0));
    EXPECT_EQ(a.info.value, 0) << "unit type 0 still has parameters at level 0";
    // Only parameter 4 is missing, so buying it lifts the lowest level of type 2 from 0 to 1.
    pd->countrys[0].possibleVehicles[2].upgrades = {1, 1, 1, 1, 0};
    ASSERT_TRUE(upgrades->OnUpgradeButtonClick(2, 4));
    EXPECT_EQ(a.info.value, 1) << "unit type 2 now has every parameter at level 1";
    list->UnlistenAchievementChanges();
}

TEST_F(AchievementKindsTest, AllWinAtCountryCountsOnlyTheSidePlayed) {
    auto list = ListOf(R"({"kind": "AllWinAtCountryAchievement", "countryId": 2, "en": "E", "zh": "Z",
                           "icon": "star", "reward": 1, "require": 1})");
    Achievement& a = *list->at(0);
    list->ListenAchievementChanges();
    // Only the selected side differs between the two identical events: 1 misses countryId 2, then
    // 2 matches it.
    pd->selectedCountry = 1;
    battleMenus->OnAllBattlesWin.Invoke();
    EXPECT_EQ(a.info.value, 0);
    pd->selectedCountry = 2;
    battleMenus->OnAllBattlesWin.Invoke();
    EXPECT_EQ(a.info.value, 1);
    list->UnlistenAchievementChanges();
}

TEST_F(AchievementKindsTest, WinCountAtZeroCountsTheResetAssignmentWhenAttached) {
    auto list = ListOf(R"({"kind": "WinCountAtCountryAchievement", "countryId": 1, "winsCount": 0, "en": "E",
                           "zh": "Z", "icon": "star", "reward": 1, "require": 1})");
    Achievement& a = *list->at(0);
    list->ListenAchievementChanges();
    // Loading the defaults assigns the win counts again, and with winsCount 0 an assigned zero is
    // enough to count.
    pd->LoadDefault();
    EXPECT_EQ(a.info.value, 1);
    list->UnlistenAchievementChanges();
}

TEST_F(AchievementKindsTest, ASpecialVictoryWithAnotherSideStillArmsTheKindsSide) {
    // Requiring 2 leaves the achievement open after its first count, so completion cannot hide a
    // second one.
    auto list = ListOf(R"({"kind": "OnlyOneTypeOfUnits", "countryId": 0, "winsCount": 1, "en": "E", "zh": "Z",
                           "icon": "heart", "reward": 1, "require": 2})");
    // The cast gives access to pendingAttachments and holds because the entry's kind is the one
    // this class implements.
    auto& a = static_cast<OnlyOneTypeOfUnits&>(*list->at(0));
    list->ListenAchievementChanges();
    pd->countrys[0].setWinCount(1);
    EXPECT_EQ(a.info.value, 0) << "a plain win is not counted before a special victory";
    pd->selectedCountry = 1;
    // Raised while side 1 is selected, yet it arms the wait on side 0, the countryId of the entry.
    gc->OnlyOneTypeOfUnits.Invoke();
    pd->countrys[1].setWinCount(1);
    EXPECT_EQ(a.info.value, 0) << "side 1's win is not side 0's";
    pd->countrys[0].setWinCount(2);
    EXPECT_EQ(a.info.value, 1) << "the attachment waits on side 0 and counts its next win";
    list->UnlistenAchievementChanges();
    EXPECT_EQ(a.pendingAttachments(), 0);
    pd->countrys[0].setWinCount(3);
    EXPECT_EQ(a.info.value, 1) << "unlisten removed the one attachment";
}

TEST_F(AchievementKindsTest, DetachedTwoStageKindNoLongerHearsItsBattleEvent) {
    auto list =
        ListOf(R"({"kind": "WinWithMoreThan100PTS", "countryId": 0, "winsCount": 1, "en": "E", "zh": "Z",
                           "icon": "coin", "reward": 1, "require": 1})");
    Achievement& a = *list->at(0);
    list->ListenAchievementChanges();
    list->UnlistenAchievementChanges();
    // Both stages run in order after detaching, and 5 wins is well past winsCount 1, so only the
    // detachment keeps the value at 0.
    gc->WinWithSaved100PTS.Invoke();
    pd->countrys[0].setWinCount(5);
    EXPECT_EQ(a.info.value, 0);
}

TEST_F(AchievementKindsTest, WinCountIgnoresAssignmentsThatDoNotRaiseTheCount) {
    auto list = ListOf(R"({"kind": "WinCountAchievement", "en": "E", "zh": "Z", "icon": "trophy", "reward": 1,
                           "require": 5})");
    Achievement& a = *list->at(0);
    // Set before listening, so 4 is the starting count that later assignments are compared with.
    pd->countrys[2].setWinCount(4);
    list->ListenAchievementChanges();
    pd->countrys[2].setWinCount(4);
    EXPECT_EQ(a.info.value, 0) << "the same count again (a reload) is no victory";
    // Side 2 goes from 4 to 5 and side 1 gets its first win: two rises, two counts, still short of
    // the 5 required.
    pd->countrys[2].setWinCount(5);
    pd->countrys[1].setWinCount(1);
    EXPECT_EQ(a.info.value, 2) << "a victory of any side counts";
    list->UnlistenAchievementChanges();
}

}  // namespace
}  // namespace toyfront
