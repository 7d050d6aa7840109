// The way from the side choice to a campaign battle: side and default enemy, the battle map's
// sides and progress, and the level choice's locks, pages and names.
#include <gtest/gtest.h>

#include "game/menus/BattleMapMenu.h"
#include "game/menus/BattleMapUIElement.h"
#include "game/menus/ChooseSideMenu.h"
#include "game/menus/ChooseSideUIElement.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/SelectLevelMenu.h"
#include "game/menus/SelectLevelUIElement.h"
#include "game/panels/MissionFanyiDataList.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Follows a player's choices from side to battle map to level, with real taps on the page
// elements. Each step leaves its result in the shared profile (selected side, enemy, mission
// group, battle), and the next page reads it from there, so tests can also set those fields and
// enter midway. A page shows the profile as it was when last filled, which is why tests open it,
// or refill it by hand, after changing something. Mission ids count from 0 within a campaign and
// are spread over groups of 15.
class SelectionMenusTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        Start(runtime);
        LoadMenu();
    }
    void TearDown() override { Stop(); }

    template <class T>
    T* MenuOf(int index) {
        // T has to be the component that sits on page index: GetComponent gives null otherwise,
        // and the callers use the pointer at once.
        return mc->menus[static_cast<std::size_t>(index)].get()->GetComponent<T>();
    }

    engine::Runtime runtime;
};

TEST_F(SelectionMenusTest, TappingASideChoosesItAndItsDefaultEnemy) {
    const struct { int side, enemy; } rows[] = {{0, 1}, {1, 2}, {2, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.side);
        // A tap moves on to the next menu, so the side choice is opened again for each row.
        mc->ShowChooseSideMenu();
        runtime.RunFrames(1);
        // No row expects enemy 0, so a value left over from the preceding tap cannot pass for the
        // right one.
        pd->enemyCountry = 0;
        Click(MenuOf<ChooseSideMenu>(0)
                  ->elements[static_cast<std::size_t>(row.side)]
                  .get()
                  ->selectButton.get());
        EXPECT_EQ(pd->selectedCountry, row.side);
        EXPECT_EQ(pd->enemyCountry, row.enemy);
        EXPECT_EQ(mc->shownMenu(), MenuController::kChooseEnemyOrUpgrade);
    }
    EXPECT_EQ(ChooseSideUIElement::DefaultEnemy(3), -1) << "a fourth side keeps its enemy";
}

TEST_F(SelectionMenusTest, SideNamesFollowTheLanguage) {
    mc->ShowChooseSideMenu();
    runtime.RunFrames(1);
    auto* menu = MenuOf<ChooseSideMenu>(0);
    EXPECT_EQ(TextOf(menu->elements[1].get()->nameText), "Backyard Troops");
    LanguageManager::mLanguage = Language::Chinese;
    // The page is already open when the language changes, so it is refilled by hand.
    menu->SetStartInfo();
    EXPECT_EQ(TextOf(menu->elements[0].get()->nameText), "突袭部队");
    EXPECT_EQ(TextOf(menu->elements[1].get()->nameText), "特种部队");
    EXPECT_EQ(TextOf(menu->elements[2].get()->nameText), "越野部队");
}

TEST_F(SelectionMenusTest, TheBattleMapShowsTheTwoOtherSidesAndTheirProgress) {
    pd->selectedCountry = 1;
    // Indexed by enemy: side 1 has 3 wins against side 0 and 17 against side 2. The middle entry
    // is its own side, which the map leaves out.
    pd->countrys[1].complitedMissions = {3, 0, 17};
    mc->ShowBattleMapMenu();
    runtime.RunFrames(1);
    auto* map = MenuOf<BattleMapMenu>(2);
    EXPECT_EQ(TextOf(map->side1), "Norse Division");
    EXPECT_EQ(TextOf(map->side2), "Couch Coalition");
    EXPECT_EQ(TextOf(map->elements[0].get()->progressText), "3/60");
    EXPECT_EQ(TextOf(map->elements[1].get()->progressText), "17/60");
    // Element 1 is side 2: the level choice opens on the group of its next mission (17 -> 15..29).
    Click(map->elements[1].get()->selectButton.get());
    EXPECT_EQ(pd->enemyCountry, 2);
    EXPECT_EQ(pd->selectedLocationBattleId, 1);
    EXPECT_EQ(mc->shownMenu(), MenuController::kSelectLevel);
    // The two elements are the other sides in rising order with the player's own left out: for
    // side 1 they are 0 and 2, for side 2 they are 0 and 1.
    const struct {
        int side, element, enemy;
    } enemies[] = {{0, 0, 1}, {0, 1, 2}, {1, 0, 0}, {1, 1, 2}, {2, 0, 0}, {2, 1, 1}};
    for (const auto& e : enemies) EXPECT_EQ(BattleMapUIElement::EnemyOf(e.side, e.element), e.enemy);
}

TEST_F(SelectionMenusTest, BattlesUpToTheNextOpenMissionAreUnlocked) {
    // The number of missions won is also the zero-based id of the next one, so a mission is open
    // when its id is at most that number. After 3 wins ids 0 to 3 are open. After 60 wins the last
    // open id is 59, because there is no id 60, and -1 marks a group with nothing open.
    const struct {
        int group, completed;
        int lastOpen;  // mission index
        const char* why;
    } rows[] = {
        {0, 3, 3, "missions 1 to 4 open, 5 locked"},
        {1, 17, 17, "in group 1, missions 16 to 18 open"},
        {1, 3, -1, "group 1 before its first mission is reached"},
        {3, 60, 59, "the whole campaign won"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        pd->selectedCountry = 0;
        pd->enemyCountry = 1;
        pd->countrys[0].complitedMissions[1] = row.completed;
        pd->selectedLocationBattleId = row.group;
        mc->ShowSelectLevelMenu();
        runtime.RunFrames(1);
        auto* menu = MenuOf<SelectLevelMenu>(4);
        menu->UpdateInfo();
        // Taken by reference because the position is worked out below from the element's address;
        // a copy would not lie inside the list.
        for (auto& ref : menu->elements) {
            SelectLevelUIElement* e = ref.get();
            const bool open = e->id <= row.lastOpen;
            EXPECT_EQ(e->unlocked(), open) << "mission " << e->id;
            EXPECT_EQ(e->lockGO.get()->activeSelf(), !open) << "mission " << e->id;
            // The id follows from group and position: the third element of group 1 is 1 * 15 + 2 =
            // 17.
            EXPECT_EQ(e->id, row.group * 15 + static_cast<int>(&ref - &menu->elements[0]));
        }
        // Leaves the page, so the next row opens it anew with its own group.
        mc->ShowMainMenu();
    }
}

TEST_F(SelectionMenusTest, ALockedBattleIgnoresATapAndAnOpenOneStartsTheCampaignBattle) {
    pd->selectedCountry = 0;
    pd->enemyCountry = 1;
    // With 2 wins, ids 0 to 2 are open: element 5 is locked, and element 2 is the last one that
    // can be played.
    pd->countrys[0].complitedMissions[1] = 2;
    pd->selectedLocationBattleId = 0;
    mc->ShowSelectLevelMenu();
    runtime.RunFrames(1);
    auto* menu = MenuOf<SelectLevelMenu>(4);
    // The locked battle is tapped first, because the tap on the open one leaves the menu scene.
    Click(menu->elements[5].get()->selectButton.get());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "menu");
    Click(menu->elements[2].get()->selectButton.get());
    EXPECT_EQ(pd->selectedBattleId, 2);
    EXPECT_EQ(pd->loadSceneName, "game");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "loading");
}

TEST_F(SelectionMenusTest, ThePageArrowsStayInsideTheCampaign) {
    pd->selectedLocationBattleId = 0;
    mc->ShowSelectLevelMenu();
    runtime.RunFrames(1);
    auto* menu = MenuOf<SelectLevelMenu>(4);
    EXPECT_EQ(menu->groupCount(), 4);
    // Already on the first group, so stepping back has to leave the selection alone.
    menu->ChangeGroup(-1);
    EXPECT_EQ(pd->selectedLocationBattleId, 0);
    // Six steps are more than the three that exist from group 0, so the selection must stop at 3.
    // The last element there has the id 3 * 15 + 14 = 59.
    for (int i = 0; i < 6; ++i) menu->ChangeGroup(+1);
    EXPECT_EQ(pd->selectedLocationBattleId, 3);
    EXPECT_EQ(menu->elements.back().get()->id, 59);
    EXPECT_FALSE(menu->nextGroupButton.get()->interactable());
}

TEST_F(SelectionMenusTest, MissionLabelsAndNamesFollowTheLanguage) {
    pd->selectedCountry = 0;
    pd->selectedLocationBattleId = 0;
    mc->ShowSelectLevelMenu();
    runtime.RunFrames(1);
    auto* menu = MenuOf<SelectLevelMenu>(4);
    // The profile keeps the English name, which is both the English label and the key for finding
    // the Chinese one.
    const std::string stored = pd->countrys[0].levelsInfos[0].name;
    EXPECT_EQ(TextOf(menu->elements[0].get()->idText), "MISSION 1");
    EXPECT_EQ(TextOf(menu->elements[0].get()->nameText), stored);
    LanguageManager::mLanguage = Language::Chinese;
    menu->UpdateInfo();
    EXPECT_EQ(TextOf(menu->elements[0].get()->idText), "任务 1");
    std::string chinese;
    for (const auto& m : MissionFanyiDataList::FanyiList())
        if (m.enName == stored) chinese = m.chName;
    // Stops here if the table has no entry, so that the label is not compared with an empty text.
    ASSERT_FALSE(chinese.empty()) << "the shipped mission names are all in the table";
    EXPECT_EQ(TextOf(menu->elements[0].get()->nameText), chinese);
    // The language is still Chinese at this point, so an unknown name passes through unchanged
    // instead of turning blank.
    EXPECT_EQ(SelectLevelMenu::LanguageEnToCh("Not a mission"), "Not a mission");
}

}  // namespace
}  // namespace toyfront
