// Sides, play or level up, the soldier level list and the level select with its unlock pop-up.
#include <gtest/gtest.h>

#include "game/panels/BrawnPanel.h"
#include "game/panels/GamePanel.h"
#include "game/panels/LevelPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuScene.h"
#include "game/panels/SelectPanel.h"
#include "game/panels/SelectSoldierPanel.h"
#include "game/panels/SoldierItem.h"
#include "game/panels/SoldierLevelPanel.h"
#include "game/panels/UnlockPanel.h"
#include "tests/playloop/PlayLoopFixture.h"

namespace toyfront::test {
namespace {

// Checks the menu panels between home and a battle by opening one, pressing its buttons through
// simulated pointer input and reading back what changed in the player data, the stamina and coin
// manager, the active scene and the scripted host's call record. Each test starts with the menu
// scene loaded in a runtime of its own. Panels take time to enter and leave, so the tests run some
// simulated time after showing or hiding one before they go on. State that a panel displays, such
// as coins, open levels or language, is mostly set before the panel is opened.
class SelectionTest : public PlayLoopFixture {
protected:
    void SetUp() override {
        // Written before the scene loads so that the menu finds it at its start. PlayThroughTest
        // leaves it unset and has to close a PackPanel before it can use the home buttons.
        engine::Settings::SetInt("KorvessaPackGetState", 1);
        Load(MenuScene::kName);
    }
    template <class T>
    T* Open() {
        T* p = ui().ShowPanel<T>();
        Seconds(0.4f);  // started and past its entrance
        return p;
    }
    // A level counts as open only when both signs agree: its button accepts presses and its second
    // child is switched off. The level object therefore needs a Button and at least two children.
    static bool Open(const engine::Ref<engine::GameObject>& level) {
        engine::GameObject* go = level.get();
        return go->GetComponent<engine::Button>()->interactable() &&
               !go->transform()->GetChild(1)->gameObject()->activeSelf();
    }
};

TEST_F(SelectionTest, EachSideButtonSetsItsPairAndOpensThePlayChoice) {
    struct Row {
        // A pointer to member, because each pass opens the panel anew and must take the button
        // from that instance.
        engine::Ref<engine::Button> SelectSoldierPanel::*button;
        int own, enemy;
    } rows[] = {{&SelectSoldierPanel::silderOneBtn, 0, 1},
                {&SelectSoldierPanel::silderTwoBtn, 1, 2},
                {&SelectSoldierPanel::silderThreeBtn, 2, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.own);
        auto* sides = Open<SelectSoldierPanel>();
        Click(sides->*r.button);
        EXPECT_EQ(pd->selectedCountry, r.own);
        EXPECT_EQ(pd->enemyCountry, r.enemy);
        EXPECT_TRUE(Shown("SelectPanel"));
        EXPECT_TRUE(Shown("SelectSoldierPanel")) << "the side panel stays below";
        // Both panels go before the next row; a SelectPanel left over from this one would let the
        // next Shown check pass without its button having worked.
        ui().HidePanel<SelectPanel>();
        ui().HidePanel<SelectSoldierPanel>();
        Seconds(0.6f);
    }
}

TEST_F(SelectionTest, PlayOpensTheLevelsAndLevelUpTheSoldiers) {
    auto* choice = Open<SelectPanel>();
    Click(choice->playBtn);
    EXPECT_TRUE(Shown("LevelPanel"));
    // Click presses a screen point rather than calling the button, so the level list has to be
    // gone before the choice below it is pressed again.
    ui().HidePanel<LevelPanel>();
    Seconds(0.6f);
    Click(choice->levelUpBtn);
    EXPECT_TRUE(Shown("SoldierLevelPanel"));
    EXPECT_TRUE(Called({"ADShowNative", "105"})) << "the level-choice advert";
}

TEST_F(SelectionTest, ALevelUpCostsItsPriceAndRaisesEveryParameter) {
    // Start costs 100, 0, 150, 200 and a step of 50: 450 at level 0, 600 after one level-up.
    pd->upgradeParams[0].startCost = 100;
    // The zero matters to the price: 100 + 0 + 150 + 200 gives 450, and the next price is 150
    // higher, three steps of 50 for the three nonzero start costs rather than four.
    pd->upgradeParams[1].startCost = 0;
    pd->upgradeParams[2].startCost = 150;
    pd->upgradeParams[3].startCost = 200;
    pd->upgradeStepCost = 50;
    pd->selectedCountry = 1;
    // A reference, so the later checks read the counters the purchase changed and not a copy.
    VehicleInfo& v = pd->countrys[1].possibleVehicles[2];
    v.upgrades.assign(5, 0);
    const int spentBefore = pd->countrys[1].spendedMoneyForUpgrades;
    brawn().setCoins(450);

    auto* list = Open<SoldierLevelPanel>();
    SoldierItem* card = list->soldierItems[2].get();
    EXPECT_EQ(TextOf(card->costText), "450");
    EXPECT_EQ(TextOf(list->coins), "450");
    Click(card->levelUpBtn);
    EXPECT_EQ(brawn().Coins(), 0) << "exactly the price: the purchase goes through";
    EXPECT_EQ(v.upgrades, std::vector<int>(5, 1));
    EXPECT_EQ(pd->countrys[1].spendedMoneyForUpgrades, spentBefore + 450);
    EXPECT_EQ(TextOf(card->costText), "600");
    EXPECT_EQ(TextOf(list->coins), "0");
    // With the upgrade counter at 1 the factor is 1 + 1, hence twice the start value.
    EXPECT_EQ(TextOf(card->hpText), GamePanel::FloatText(v.startParams[0] * 2)) << "p x (1 + u)";

    brawn().setCoins(599);
    Click(card->levelUpBtn);
    EXPECT_EQ(brawn().Coins(), 599) << "one coin short: nothing bought";
    EXPECT_EQ(v.upgrades, std::vector<int>(5, 1));
    EXPECT_TRUE(Shown("GetCoinsPanel"));
}

TEST_F(SelectionTest, TheCardsShowTheChosenSidesUnitTypes) {
    LanguageManager::mLanguage = Language::Chinese;
    pd->selectedCountry = 0;
    auto* list = Open<SoldierLevelPanel>();
    const auto& units = pd->countrys[0].possibleVehicles;
    ASSERT_EQ(list->soldierItems.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
        EXPECT_EQ(TextOf(list->soldierItems[i].get()->nameText), GamePanel::LanguageEnToCh(units[i].name));
    // A literal name, since the loop compares two results of the same translation and would also
    // pass if it returned its input unchanged.
    EXPECT_EQ(TextOf(list->soldierItems[0].get()->nameText), "新兵");
    EXPECT_EQ(SoldierLevelPanel::LanguageEnToCh("Norse Division"), "Norse Division") << "side names stay";
}

TEST_F(SelectionTest, OnlyTheOpenLevelsCanBePressed) {
    // The value is a count while the buttons are indexed from zero: with 4, indices 0 to 3 are
    // open and index 4 is the first closed one.
    for (int levels : {1, 4, 45}) {
        SCOPED_TRACE(levels);
        brawn().setLevels(levels);
        auto* list = Open<LevelPanel>();
        ASSERT_EQ(list->levelButtons.size(), static_cast<std::size_t>(LevelPanel::kLevelCount));
        for (int i = 0; i < LevelPanel::kLevelCount; ++i)
            EXPECT_EQ(Open(list->levelButtons[static_cast<std::size_t>(i)]), i < levels) << "level " << i + 1;
        ui().HidePanel<LevelPanel>();
        Seconds(0.6f);
    }
}

TEST_F(SelectionTest, PagesTurnAndWrapAround) {
    auto* list = Open<LevelPanel>();
    ASSERT_EQ(list->pages.size(), 3u);
    auto visible = [&] {
        std::vector<bool> v;
        for (auto& p : list->pages) v.push_back(p.get()->activeSelf());
        return v;
    };
    EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
    Click(list->prevBtn);
    EXPECT_EQ(list->pageIndex, 2) << "back from the first page is the last";
    EXPECT_EQ(visible(), (std::vector<bool>{false, false, true}));
    Click(list->nextBtn);
    EXPECT_EQ(list->pageIndex, 0) << "on from the last page is the first";
    EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Called({"ADShowNative", "101"})) << "the common advert on every page turn";
}

TEST_F(SelectionTest, PressingALevelSpendsOneStaminaAndLoadsIt) {
    struct Row {
        int stamina;
        bool starts;
        const char* why;
    } rows[] = {{2, true, "two points: one is spent"}, {0, false, "none: the stamina pop-up instead"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Loaded again for each row, because the first row ends in the loading scene.
        Load(MenuScene::kName);
        brawn().setLevels(7);
        brawn().setBrawns(r.stamina);
        // Marker values that differ from the 7 and 1 a start writes, so finding 3 and 2 afterwards
        // shows that a refused press left both alone.
        brawn().tempLevelId = 3;
        brawn().tempModeId = 2;
        auto* list = Open<LevelPanel>();
        // Index 6 is level 7, the highest one open here.
        Click(list->levelButtons[6].get()->GetComponent<engine::Button>());
        EXPECT_EQ(Scene() == "LoadScene", r.starts);
        EXPECT_EQ(brawn().Brawns(), r.starts ? r.stamina - 1 : 0);
        EXPECT_EQ(brawn().tempLevelId, r.starts ? 7 : 3);
        EXPECT_EQ(brawn().tempModeId, r.starts ? 1 : 2);
        EXPECT_EQ(Shown("BrawnPanel"), !r.starts);
        ui().HidePanel<BrawnPanel>();
        Seconds(1.5f);
    }
}

TEST_F(SelectionTest, TheUnlockVideoOpensTheNextLevelAtOnce) {
    brawn().setLevels(4);
    auto* list = Open<LevelPanel>();
    Click(list->unlockBtn);
    auto* unlock = Panel<UnlockPanel>();
    ASSERT_TRUE(Shown("UnlockPanel"));
    // Panel only looks the pop-up up, unlike Open, so the wait for its entrance is done here.
    Seconds(0.4f);

    Click(unlock->unLockBtn);
    EXPECT_TRUE(Called({"TestADShowVideo", "unLock"}));
    // The test plays the host's answer itself: callFail must leave the count at 4, and callMsg
    // after the second press raises it to 5.
    host->Send("callFail", "closed");
    Frames(2);
    EXPECT_EQ(brawn().Levels(), 4);
    EXPECT_FALSE(Open(list->levelButtons[4]));
    EXPECT_TRUE(Shown("UnlockPanel")) << "stays for another try";

    Click(unlock->unLockBtn);
    host->Send("callMsg", "watched");
    Frames(2);
    EXPECT_EQ(brawn().Levels(), 5);
    EXPECT_TRUE(Open(list->levelButtons[4])) << "the fifth level opens without reopening the panel";
    EXPECT_EQ(LastAlert(), "Congratulations on successfully unlocking the next level!");
    Seconds(0.6f);
    // Live rather than Shown, as Shown already turns false while a panel is still hiding.
    EXPECT_FALSE(Live("UnlockPanel"));
}

TEST_F(SelectionTest, OpenLevelsOutliveARelaunch) {
    UseFiles();
    // UseFiles only affects the next Launch. The runtime from the constructor kept its settings in
    // memory, so what SetUp wrote is lost and the pack state is set again below.
    Relaunch();
    engine::Settings::SetInt("KorvessaPackGetState", 1);
    Load(MenuScene::kName);  // the first start writes its values
    brawn().NextLevel();     // what winning level 1 does
    pd->countrys[0].possibleVehicles[0].upgrades.assign(5, 3);
    pd->SaveData();
    Relaunch();
    Load(MenuScene::kName);
    auto* list = Open<LevelPanel>();
    EXPECT_TRUE(Open(list->levelButtons[1])) << "level 2 is open after the relaunch";
    EXPECT_FALSE(Open(list->levelButtons[2]));
    // Launch has replaced pd by now, so the threes come from the saved data and not from the
    // object changed above.
    EXPECT_EQ(pd->countrys[0].possibleVehicles[0].upgrades, std::vector<int>(5, 3));
    EXPECT_EQ(brawn().Brawns(), 10) << "and the first start did not run twice";
}

}  // namespace
}  // namespace toyfront::test
