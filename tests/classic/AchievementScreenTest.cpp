// The achievements list of the classic menus (order, progress, collecting a reward) and the
// notice pop-up (auto-hide, restart, one controller for the run).
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/achievements/GUIAchievementEntry.h"
#include "game/achievements/GUIAchievementsMenu.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Checks the achievements menu and the notice pop-up in the running classic menu scene. Tests of
// the menu first write the state they need into the shared AchievementsData list, then call Open,
// which shows the menu and runs a frame, and read the resulting entries from instanceatedObjects.
// Entry positions there are screen order, while positions in the list are content order, and the
// sorting between the two is what several checks are about. Pop-up tests skip Open and move time
// with RunSeconds.
class AchievementScreenTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        Start(runtime);
        LoadMenu();
        list = AchievementsData::instance;
        // The tests index entries 0 to 3 directly.
        ASSERT_GE(list->size(), 4);
    }
    void TearDown() override { Stop(); }

    void Open() {
        mc->ShowAchievementsMenu();
        runtime.RunFrames(1);
        menu = mc->achievementMenu;
        ASSERT_NE(menu, nullptr);
    }
    // Reads the names in screen order at the moment of the call, skipping references that hold
    // nothing, so it has to be called again after a reward is collected.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        for (auto& e : menu->instanceatedObjects)
            if (GUIAchievementEntry* entry = e.get()) names.push_back(entry->AchievementText()->text());
        return names;
    }
    // This is the English name, so comparing it with the shown text needs the English setting that
    // Start makes.
    std::string Name(int i) const { return list->at(i)->localizationKeyName; }

    engine::Runtime runtime;
    AchievementsData* list = nullptr;
    GUIAchievementsMenu* menu = nullptr;
};

TEST_F(AchievementScreenTest, PendingRewardsComeFirstThenCompletedThenOpenEachInListOrder) {
    // The arguments are completed, count and reward waiting. List entries 0 to 3 are therefore
    // open, pending, collected and pending, which puts them on screen as 1, 3, 2, 0.
    list->at(0)->info = AchievementSaveData(false, 0, false);  // open
    list->at(1)->info = AchievementSaveData(true, 1, true);    // pending
    list->at(2)->info = AchievementSaveData(true, 1, false);   // collected
    list->at(3)->info = AchievementSaveData(true, 10, true);   // pending, after 1 in the list
    Open();
    const std::vector<std::string> names = ShownNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(list->size()));
    EXPECT_EQ(names[0], Name(1));
    EXPECT_EQ(names[1], Name(3)) << "two pending rewards keep their list order";
    EXPECT_EQ(names[2], Name(2));
    EXPECT_EQ(names[3], Name(0));
    EXPECT_TRUE(menu->instanceatedObjects[0].get()->achievementButton.get()->interactable());
    EXPECT_FALSE(menu->instanceatedObjects[2].get()->achievementButton.get()->interactable());
    EXPECT_FALSE(menu->instanceatedObjects[3].get()->achievementButton.get()->interactable());
}

TEST_F(AchievementScreenTest, EntriesShowNameProgressAndRewardInTheLanguage) {
    list->at(3)->requireActionCount = 5;
    list->at(3)->info.value = 2;
    // Set before Open so the entries are filled in Chinese; Stop puts English back for the next
    // test.
    LanguageManager::mLanguage = Language::Chinese;
    Open();
    // Screen position 3 is list entry 3 only while no reward or completion reorders the list.
    GUIAchievementEntry* entry = menu->instanceatedObjects[3].get();
    EXPECT_EQ(entry->AchievementText()->text(), list->at(3)->localizationKeyCHName);
    EXPECT_EQ(entry->AchievementCountText()->text(), "2/5");
    EXPECT_EQ(entry->GoldText()->text(), std::to_string(list->at(3)->rewardMoney));
}

TEST_F(AchievementScreenTest, CollectingPaysOnceDisablesTheButtonAndMovesTheEntryDown) {
    list->at(1)->info = AchievementSaveData(true, 1, true);
    list->at(2)->info = AchievementSaveData(true, 1, true);
    // A fixed reward makes the expected coins exact: the starting amount plus 150.
    list->at(1)->rewardMoney = 150;
    const int coins = pd->gold();
    Open();
    ASSERT_EQ(ShownNames()[0], Name(1));
    Click(menu->instanceatedObjects[0].get()->achievementButton.get());
    EXPECT_EQ(pd->gold(), coins + 150);
    EXPECT_FALSE(list->at(1)->info.giveRewardToPlayer);
    EXPECT_TRUE(list->at(1)->info.completed);
    // The default of -1 tells a key that was never written from a saved 0.
    EXPECT_EQ(store->GetInt("achievementsData.achievements1GiveRewardToPlayer", -1), 0)
        << "the collected flag is saved with the coins";
    std::vector<std::string> names = ShownNames();
    EXPECT_EQ(names[0], Name(2)) << "the remaining pending reward leads";
    EXPECT_EQ(names[1], Name(1));
    EXPECT_FALSE(menu->instanceatedObjects[1].get()->achievementButton.get()->interactable());
    EXPECT_EQ(TextOf(mc->moneyTexts[0]), std::to_string(coins + 150)) << "the coin labels follow";
    // A second press on the collected entry pays nothing.
    menu->Collect(*list->at(1));
    EXPECT_EQ(pd->gold(), coins + 150);
}

TEST_F(AchievementScreenTest, APopupHidesAfterItsTimeAndANewShowRestartsTheWait) {
    Poppup* pop = Pop();
    ASSERT_NE(pop, nullptr);
    pop->Show("first");
    RunSeconds(1.f);
    pop->Show("second");
    // The clock stands at 2.5 s, past the 2 s wait of the first show, so a pop-up still visible
    // proves the restart.
    RunSeconds(1.5f);
    EXPECT_TRUE(pop->shown()) << "1.5 s after the second show";
    EXPECT_EQ(pop->text(), "second");
    // At 3.1 s the second show is 2.1 s old, just over its wait.
    RunSeconds(0.6f);
    EXPECT_FALSE(pop->shown()) << "2 s after the second show";
}

TEST_F(AchievementScreenTest, APopupKeepsCountingWhileTheGameIsPaused) {
    Poppup* pop = Pop();
    ASSERT_NE(pop, nullptr);
    // RunSeconds counts frames by the runtime's frame length, so 2.2 s of frames pass even at time
    // scale 0, and the pop-up's wait must not depend on scaled time.
    engine::Time::setTimeScale(0);
    pop->Show("paused");
    RunSeconds(2.2f);
    EXPECT_FALSE(pop->shown());
}

TEST_F(AchievementScreenTest, TheFirstPopupControllerServesTheWholeRun) {
    PoppupController* first = PoppupController::instance;
    ASSERT_NE(first, nullptr);
    engine::Object::Instantiate(*engine::Resources::Find<engine::Template>(PoppupController::kTemplatePath));
    // Gives the duplicate a frame to remove itself before the controllers are counted.
    runtime.RunFrames(1);
    EXPECT_EQ(PoppupController::instance, first);
    EXPECT_EQ(engine::Object::FindObjectsOfType<PoppupController>().size(), 1u)
        << "the second destroyed itself";
    // Shown just before the scene change, which runs only two frames, so the pop-up should still
    // be waiting to hide.
    first->poppup->Show("across");
    LoadMenu();  // a scene change
    EXPECT_EQ(PoppupController::instance, first);
    EXPECT_TRUE(first->poppup->shown());
}

}  // namespace
}  // namespace toyfront
