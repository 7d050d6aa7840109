// The classic menu controller: one menu at a time with its advert request, the coin labels, the
// two rewarded videos, the sandbox unlock across restarts, and leaving for a battle through the
// loading scene.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/battle/GameController.h"
#include "game/menus/Loading.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Drives the menu controller through its public calls and button clicks, with a host that records
// requests and can send answers back. A test typically clears the recorded calls, triggers an
// action, sends callMsg or callFail, and runs a few frames before it looks at coins, labels,
// stored keys or the active scene. Battles are followed through the loading scene by advancing
// frames and time. Content is loaded once for the suite, and each test starts its own runtime.
class MenuControllerTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void TearDown() override { Stop(); }
    engine::Button* Unlock() const { return mc->unLockBtn.get(); }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name; }
};

TEST_F(MenuControllerTest, EachMenuOpensAloneWithItsAdvertRequest) {
    engine::Runtime runtime;
    Start(runtime);
    LoadMenu();
    EXPECT_EQ(mc->shownMenu(), MenuController::kMainMenu) << "the scene opens on the main menu";
    // Pairs each opening method with the page index it must activate and the parameter its advert
    // request must carry.
    const struct {
        void (MenuController::*open)();
        int menu;
        const char* advert;
    } rows[] = {
        {&MenuController::ShowChooseSideMenu, 0, "105"},
        {&MenuController::ShowChooseEnemyORUpgradeMenu, 1, "105"},
        {&MenuController::ShowBattleMapMenu, 2, "105"},
        {&MenuController::ShowUpgradesMenu, 3, "105"},
        {&MenuController::ShowSelectLevelMenu, 4, "105"},
        {&MenuController::ShowMainMenu, 5, "106"},
        {&MenuController::ShowAchievementsMenu, 6, "101"},
        {&MenuController::ShowProfileMenu, 7, "101"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.menu);
        // Earlier requests are dropped, so comparing with a list of one entry also fails if a menu
        // asks for its advert twice.
        host->ClearCalls();
        (mc->*row.open)();
        runtime.RunFrames(1);
        EXPECT_EQ(host->ParametersOf("ADShowNative"), std::vector<std::string>{row.advert});
        // All pages are looked at, not just the opened one, so a page left active from the
        // preceding row is caught.
        for (int i = 0; i < MenuController::kMenuCount; ++i)
            EXPECT_EQ(mc->menus[static_cast<std::size_t>(i)].get()->activeSelf(), i == row.menu) << i;
    }
}

TEST_F(MenuControllerTest, TheSandboxUnlockIsOfferedOnFirstStartAndStaysDoneAfterARestart) {
    {
        engine::Runtime runtime;
        Start(runtime);
        // The key is missing before the menu loads and holds 0 afterwards, so loading the menu is
        // what records the locked state. The default of -1 in the reads below tells a missing key
        // from a stored 0.
        EXPECT_FALSE(store->HasKey(MenuController::kUnlockKey));
        LoadMenu();
        EXPECT_TRUE(Shown(Unlock()));
        EXPECT_TRUE(store->HasKey(MenuController::kUnlockKey));
        EXPECT_EQ(store->GetInt(MenuController::kUnlockKey, -1), 0);

        // A sandbox tap before the unlock leads nowhere.
        mc->LoadSandBox();
        // Gives a scene change time to happen, so that still being in the menu means none was
        // requested.
        runtime.RunFrames(2);
        EXPECT_EQ(Scene(), "menu");

        // A failed video: nothing unlocked, the offer stays.
        Click(Unlock());
        EXPECT_EQ(host->ParametersOf("TestADShowVideo"), std::vector<std::string>{"unlock"});
        // The click only asks for the video; the outcome arrives as this separate message, and the
        // frames after it let the controller act on it.
        host->Send("callFail", "0");
        runtime.RunFrames(3);
        EXPECT_TRUE(Shown(Unlock()));
        EXPECT_EQ(host->ParametersOf("ADShowAlert"), std::vector<std::string>{"Unlocking new mode failed!"});
        EXPECT_EQ(store->GetInt(MenuController::kUnlockKey, -1), 0);

        // A second try after the failure shows that the offer can be used again. Clearing the
        // calls keeps the failure alert out of the list compared below.
        host->ClearCalls();
        Click(Unlock());
        host->Send("callMsg", "1");
        runtime.RunFrames(3);
        EXPECT_FALSE(Shown(Unlock()));
        EXPECT_EQ(store->GetInt(MenuController::kUnlockKey, -1), 1);
        EXPECT_EQ(host->ParametersOf("ADShowAlert"),
                  std::vector<std::string>{"Successfully unlocked SandBox"});
        // Ends the first session while its runtime still exists. The next Start then has only the
        // stored values to go by, which is what makes it a restart.
        Stop();
    }
    engine::Runtime again;
    Start(again);
    LoadMenu();
    EXPECT_FALSE(Shown(Unlock())) << "the unlock is remembered";
    // The same call that left the menu in place before the unlock now selects the sandbox and
    // names the scene to load.
    mc->LoadSandBox();
    EXPECT_EQ(pd->gameType, GameType::Sandbox);
    EXPECT_EQ(pd->loadSceneName, "game");
}

TEST_F(MenuControllerTest, TheCoinVideoPaysOnlyWhenWatched) {
    engine::Runtime runtime;
    Start(runtime);
    LoadMenu();
    const int coins = pd->gold();
    const struct {
        const char* answer;
        int paid;
        const char* alert;
    } rows[] = {{"callFail", 0, "Failed to obtain coins!"}, {"callMsg", 800, "Get 800 gold!"}};
    // Carried from row to row: the failed video leaves the sum as it was, the watched one adds
    // 800. With 500 coins at the start the expected sums are 500 and then 1300.
    int total = coins;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        host->ClearCalls();
        mc->OnEarnButtonClick();
        EXPECT_EQ(host->ParametersOf("TestADShowVideo"), std::vector<std::string>{"getmoney"});
        // The request alone must not pay, otherwise closing the video early would earn the coins
        // too.
        EXPECT_EQ(pd->gold(), total) << "nothing before the answer";
        host->Send(row.answer, row.paid ? "1" : "0");
        runtime.RunFrames(3);
        total += row.paid;
        EXPECT_EQ(pd->gold(), total);
        EXPECT_EQ(TextOf(mc->moneyTexts[0]), std::to_string(total));
        EXPECT_EQ(host->ParametersOf("ADShowAlert"), std::vector<std::string>{row.alert});
    }
}

TEST_F(MenuControllerTest, EarnedMoneyWaitsWhileTheRewardWheelIsOpenButTheLabelsRefresh) {
    engine::Runtime runtime;
    Start(runtime);
    LoadMenu();
    // The new object is active, which is what the controller takes for an open wheel. While it is,
    // GetEarnedMoney adds nothing but still rewrites the labels.
    engine::GameObject* wheel = engine::GameObject::Create("RewardSpin");
    mc->rewardSpinGO = wheel;
    const int coins = pd->gold();
    pd->setGold(coins + 7);  // changed behind the labels' back
    mc->GetEarnedMoney();
    EXPECT_EQ(pd->gold(), coins + 7);
    EXPECT_EQ(TextOf(mc->moneyTexts[0]), std::to_string(coins + 7));
    // With the wheel inactive the call pays 100, on top of the 7 added by hand, hence coins + 107.
    wheel->SetActive(false);
    mc->GetEarnedMoney();
    EXPECT_EQ(pd->gold(), coins + 107);
    EXPECT_EQ(TextOf(mc->moneyTexts[0]), std::to_string(coins + 107));
}

TEST_F(MenuControllerTest, ACampaignBattleStartsThroughTheLoadingSceneAtFullSpeed) {
    // Starts once from a paused clock and once from half speed; both must end at 1.
    for (float scale : {0.f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::Runtime runtime;
        Start(runtime);
        LoadMenu();
        pd->selectedCountry = 1;
        pd->enemyCountry = 2;
        pd->selectedBattleId = 3;
        // Set to the other mode first, so the check for Deafult proves that LoadGameScene wrote
        // it.
        pd->gameType = GameType::Sandbox;
        engine::Time::setTimeScale(scale);
        mc->LoadGameScene();
        runtime.RunFrames(1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(pd->gameType, GameType::Deafult);
        EXPECT_EQ(pd->loadSceneName, "game");
        EXPECT_EQ(Scene(), "loading");
        // Drops the requests made by the menu, leaving just the one from the loading scene to
        // compare.
        host->ClearCalls();
        // Stops just short of the two-second pause. The further 0.2 seconds below bring the total
        // to about 2.1 and so past it.
        RunSeconds(1.9f);
        EXPECT_EQ(Scene(), "loading") << "the loading scene pauses two seconds";
        engine::Ref<Loading> loading(engine::Object::FindObjectOfType<Loading>());
        ASSERT_TRUE(loading);
        // A null asyncO means that loading has not begun, which the scene name alone could not
        // show.
        EXPECT_EQ(loading->asyncO, nullptr) << "no load before the pause is over";
        RunSeconds(0.2f);
        EXPECT_EQ(host->ParametersOf("ADShowNative"), std::vector<std::string>{"144"});
        // The load takes an unknown number of frames, so the loop ends as soon as the scene
        // changes. The limit of 30 turns a load that never finishes into a failed check instead of
        // a hang.
        for (int i = 0; i < 30 && Scene() != "game"; ++i) runtime.RunFrames(1);
        EXPECT_EQ(Scene(), "game");
        ASSERT_NE(GameController::instance, nullptr) << "the battle scene";
        Stop();
    }
}

TEST_F(MenuControllerTest, ALoadingSceneWithNoSuchSceneGoesBackToTheMenus) {
    engine::Runtime runtime;
    Start(runtime);
    // Written after Start and before the loading scene opens, since that scene takes its target
    // from the profile.
    pd->loadSceneName = "nowhere";
    engine::SceneManager::LoadScene("loading");
    // Outlasts the two-second pause, after which the loading scene finds no scene to load and
    // falls back to the menu.
    RunSeconds(2.1f);
    for (int i = 0; i < 30 && Scene() != "menu"; ++i) runtime.RunFrames(1);
    EXPECT_EQ(Scene(), "menu");
}

}  // namespace
}  // namespace toyfront
