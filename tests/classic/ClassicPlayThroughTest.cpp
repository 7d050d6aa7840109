// A player's way through the classic layer, by clicks where the screen has a button: main menu,
// side, enemy, battle map, level, the loading scene, the army picked, placed and started, a won
// battle with the pop-up of the first victory, back to the menus, the reward collected, an
// upgrade bought with it, and the profile showing the win.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/achievements/GUIAchievementEntry.h"
#include "game/achievements/GUIAchievementsMenu.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/menus/ProfileMenu.h"
#include "game/menus/UpgradesMenu.h"
#include "game/menus/UpgradesParamUIElement.h"
#include "game/menus/UpgradesUIElement.h"
#include "game/panels/UIManager.h"
#include "game/panels/WinPanel.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

class ClassicPlayThroughTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void TearDown() override { Stop(); }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name; }
    void ClickNamed(const std::string& name) {
        engine::Button* b = ButtonNamed(name);
        ASSERT_NE(b, nullptr) << name;
        Click(b);
    }
    // A finger on the battlefield at a world point: a still camera of the test's own above it.
    void TapGround(const engine::Vector3& spot) {
        if (engine::GameObject* main = engine::GameObject::FindWithTag("MainCamera"))
            main->setTag("Untagged");
        engine::GameObject* go = engine::GameObject::Create("TestCamera");
        go->setTag("MainCamera");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->transform()->setPosition(spot + engine::Vector3(0.f, 25.f, -15.f));
        cam->transform()->LookAt(spot);
        rt->RunFrames(1);
        const engine::Vector3 s = cam->WorldToScreenPoint(spot);
        engine::Input::FeedMousePosition(engine::Vector2(s.x, s.y));
        engine::Input::FeedMouseButton(0, true);
        rt->RunFrames(1);
        engine::Input::FeedMouseButton(0, false);
        rt->RunFrames(1);
        // The placement is applied at the next step boundary.
        rt->RunFrames(1);
    }
};

TEST_F(ClassicPlayThroughTest, FromTheHomeScreenToAWonBattleAndBackToSpendTheReward) {
    engine::Runtime runtime;
    Start(runtime);
    // The home screen, past the starter pack's first-start offer.
    store->SetInt("KorvessaPackGetState", 1);
    engine::SceneManager::LoadScene("MenuScene");
    runtime.RunFrames(3);
    ClickNamed("ClassicBtn");
    runtime.RunFrames(2);
    ASSERT_EQ(Scene(), "menu");
    mc = MenuController::instance;
    ASSERT_NE(mc, nullptr);
    ASSERT_EQ(mc->shownMenu(), MenuController::kMainMenu);

    ClickNamed("CampaignBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kChooseSide);
    ClickNamed("Side0");
    EXPECT_EQ(pd->selectedCountry, 0);
    ASSERT_EQ(mc->shownMenu(), MenuController::kChooseEnemyOrUpgrade);
    ClickNamed("BattleMapBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kBattleMap);
    ClickNamed("Enemy0");
    EXPECT_EQ(pd->enemyCountry, 1);
    ASSERT_EQ(mc->shownMenu(), MenuController::kSelectLevel);
    ClickNamed("Level0");
    EXPECT_EQ(pd->selectedBattleId, 0);
    EXPECT_EQ(Scene(), "loading");
    RunSeconds(2.1f);
    for (int i = 0; i < 30 && Scene() != "game"; ++i) runtime.RunFrames(1);
    ASSERT_EQ(Scene(), "game");
    runtime.RunFrames(2);

    // The battle: one unit of ours against the computer's army, which we then destroy. The army
    // is picked in the army choice menu, which opens when the camera's opening move ends (this
    // run has no camera rig: the call stands in for it).
    GameController* gc = GameController::instance;
    ASSERT_NE(gc, nullptr);
    BotController* bc = gc->botController;
    const TeamInfo& ours = bc->teamsInfos[0];
    ASSERT_NE(ours.startPlace, nullptr);
    ASSERT_NE(BattleLinks::hud, nullptr);
    BattleLinks::hud->ShowSelectSoldier();
    runtime.RunFrames(1);
    ClickNamed("ArmyCard0");
    ASSERT_EQ(BattleLinks::hud->selectedElementId(), 0) << "the army menu picks the unit type";
    TapGround(ours.startPlace->position());
    ASSERT_EQ(bc->teamsInfos[0].botsCount(), 1) << "a tap on the own zone places the pick";
    ClickNamed("ArmyStartBtn");
    ASSERT_TRUE(gc->isStartBattle);
    const std::vector<Bot*> enemies = bc->teamsInfos[1].botsTanks;
    ASSERT_FALSE(enemies.empty());
    for (Bot* b : enemies) b->AddArmor(-1e6f);
    RunSeconds(2.5f);  // the result comes one game second later, at half speed
    ASSERT_TRUE(gc->isResultPaid());
    EXPECT_EQ(pd->countWins, 1);
    AchievementsData& list = *AchievementsData::instance;
    EXPECT_TRUE(list.at(0)->info.completed) << "the first victory of side 0";
    EXPECT_TRUE(list.at(0)->info.giveRewardToPlayer);
    ASSERT_NE(Pop(), nullptr);
    EXPECT_TRUE(Pop()->shown());
    EXPECT_EQ(Pop()->text(), "NEW ACHIEVEMENT UNLOCKED!");

    // The victory panel's home button leads a classic battle back to the classic menus.
    ClickNamed("HomeBtn");
    runtime.RunFrames(2);
    ASSERT_EQ(Scene(), "menu");
    mc = MenuController::instance;
    ASSERT_NE(mc, nullptr);
    {
        auto it = UIManager::Instance().panelDic.find("WinPanel");
        BasePanel* win = it == UIManager::Instance().panelDic.end() ? nullptr : it->second.get();
        EXPECT_TRUE(!win || !win->gameObject()->activeInHierarchy() || win->hiding())
            << "the victory panel goes with the battle";
    }
    EXPECT_TRUE(Pop()->shown()) << "the pop-up survives the scene change";
    RunSeconds(2.1f);
    EXPECT_FALSE(Pop()->shown());

    const int coinsAfterBattle = pd->gold();
    ClickNamed("AchievementsBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kAchievements);
    GUIAchievementEntry* first = mc->achievementMenu->instanceatedObjects.at(0).get();
    ASSERT_EQ(first->AchievementText()->text(), list.at(0)->localizationKeyName);
    Click(first->achievementButton.get());
    EXPECT_EQ(pd->gold(), coinsAfterBattle + list.at(0)->rewardMoney);

    // Spend it on the side's first unit type.
    ClickNamed("BackBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kMainMenu);
    ClickNamed("CampaignBtn");
    ClickNamed("Side0");
    ClickNamed("UpgradesBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kUpgrades);
    const int before = pd->gold();
    UpgradesParamUIElement* health = mc->upgradesMenu->elements[0].get()->upgradeParamElements[0].get();
    ASSERT_TRUE(health->buyUpgradeButton.get()->interactable());
    Click(health->buyUpgradeButton.get());
    EXPECT_EQ(pd->countrys[0].possibleVehicles[0].upgrades[0], 1);
    EXPECT_EQ(pd->gold(), before - pd->upgradeParams[0].startCost);

    // The profile shows the win.
    ClickNamed("BackBtn");
    ClickNamed("BackBtn");
    ClickNamed("BackBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kMainMenu);
    ClickNamed("ProfileBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kProfile);
    auto* profile = mc->menus[MenuController::kProfile].get()->GetComponent<ProfileMenu>();
    EXPECT_EQ(TextOf(profile->winCountText), "1");

    // And home again: the main menu's home button passes the panel layer's way home.
    ClickNamed("BackBtn");
    ASSERT_EQ(mc->shownMenu(), MenuController::kMainMenu);
    ClickNamed("HomeBtn");
    EXPECT_EQ(Scene(), "LoadHomeScene");
    for (int i = 0; i < 1200 && Scene() != "MenuScene"; ++i) runtime.RunFrames(1);
    EXPECT_EQ(Scene(), "MenuScene");
}

}  // namespace
}  // namespace toyfront
