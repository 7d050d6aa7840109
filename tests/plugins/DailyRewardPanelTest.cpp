// The daily reward panel in the classic menu scene, driven by clicks as a player would.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/ui/Image.h"
#include "game/plugins/DailyRewardScript.h"
#include "game/plugins/DailyRewardUIHandler.h"
#include "game/plugins/PluginMenuPanels.h"
#include "game/profile/DateTimeText.h"
#include "tests/classic/ClassicFixture.h"
#include "tests/plugins/TzScope.h"

namespace toyfront {
namespace {

using namespace std::chrono;

// Loads the classic menu on a fixed day in January 2026 and drives the daily reward panel through
// its buttons, or through the handler they belong to. Expected texts, stars, ticks and highlighted
// cards follow from the day the test sets and from what was collected. The clock goes in before
// the menu is loaded and comes out after the game has stopped, so the game runs on test time
// throughout.
class DailyRewardPanelTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        SetDay(5);
        Start(rt);
        LoadMenu();
        ui = DailyRewardUIHandler::instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(DailyRewardScript::instance(), nullptr);
    }
    static bool On(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    void TearDown() override {
        Stop();
        // The installed clock reads a member of this fixture, so it must not outlive the test.
        DateTimeText::setClock(nullptr);
    }
    // Time stands still at 10:00 of that day, even while RunSeconds passes. Calling this again
    // moves the date without reloading the menu.
    void SetDay(int day) {
        moment = sys_days(2026y / 1 / day) + 10h;
        DateTimeText::setClock([this] { return moment; });
    }
    engine::GameObject* Panel() const { return ui->panel.get(); }
    int LitStars() const {
        int lit = 0;
        for (const auto& s : ui->stars) lit += s.get()->enabled();
        return lit;
    }
    int Checks() const {
        int n = 0;
        for (const auto& c : ui->dayChecks) n += c.get()->activeSelf();
        return n;
    }
    // Days count from 1, so 0 is free to mean that no card is highlighted.
    int Highlighted() const {
        for (std::size_t i = 0; i < ui->dayFrames.size(); ++i)
            if (ui->dayFrames[i].get()->gameObject()->activeSelf()) return static_cast<int>(i) + 1;
        return 0;
    }
    engine::GameObject* Badge() const {
        return ButtonNamed(PluginMenuPanels::kDailyButton)->transform()->Find("Badge")->gameObject();
    }

    // With UTC as the local zone, 10:00 on the test clock is also 10:00 for the player. Declared
    // before the runtime, so the zone outlasts it.
    test::TzScope tz{"UTC0"};
    engine::Runtime rt;
    DailyRewardUIHandler* ui = nullptr;
    sys_time<seconds> moment;
};

TEST_F(DailyRewardPanelTest, TheMenuButtonOpensTodaysRewardAndCollectingPaysAndCloses) {
    // From zero, the gold after collecting equals the amount paid.
    pd->setGold(0);
    EXPECT_TRUE(Badge()->activeSelf()) << "a reward waits on the first day";
    Click(ButtonNamed(PluginMenuPanels::kDailyButton));
    ASSERT_TRUE(Panel()->activeInHierarchy());
    EXPECT_EQ(TextOf(ui->SubTitle), "CONGRATULATIONS, TODAY YOU HAVE WON 100!");
    EXPECT_EQ(TextOf(ui->DailyCount), "100");
    EXPECT_EQ(LitStars(), 1);
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_TRUE(Shown(ui->collectBtn.get()));
    EXPECT_FALSE(On(ui->countdown.get()));

    Click(ui->collectBtn.get());
    EXPECT_FALSE(Panel()->activeInHierarchy());
    EXPECT_EQ(pd->gold(), 100);
    EXPECT_EQ(TextOf(mc->moneyTexts[0]), "100") << "the menu's coins follow";
    // The badge is not expected to follow at once, so a little over a second passes before it is
    // checked.
    RunSeconds(1.1f);
    EXPECT_FALSE(Badge()->activeSelf());

    // Opened again the same day: the collected day is ticked and the countdown runs.
    Click(ButtonNamed(PluginMenuPanels::kDailyButton));
    ASSERT_TRUE(Panel()->activeInHierarchy());
    EXPECT_FALSE(Shown(ui->collectBtn.get()));
    ASSERT_TRUE(On(ui->countdown.get()));
    EXPECT_EQ(Checks(), 1);
    EXPECT_EQ(Highlighted(), 2) << "tomorrow's card";
    EXPECT_EQ(TextOf(ui->SubTitle), "COME BACK TOMORROW FOR 200 COINS");
    RunSeconds(1.1f);
    auto* clock = ui->countdown.get()->transform()->Find("Clock")->gameObject()->GetComponent<engine::Text>();
    // From 10:00 to midnight is 14 hours, and the fixed clock keeps it at that after the wait.
    EXPECT_EQ(clock->text(), "14:00:00");
    // The close button is a sibling of the countdown, hence the way through the parent.
    Click(ui->countdown.get()
              ->transform()
              ->parent()
              ->Find("CloseBtn")
              ->gameObject()
              ->GetComponent<engine::Button>());
    EXPECT_FALSE(Panel()->activeInHierarchy());
    EXPECT_EQ(pd->gold(), 100) << "closing pays nothing more";
}

TEST_F(DailyRewardPanelTest, TheNextDayTheStreakShowsAndTheBadgeComesBack) {
    // Opening and closing on the 5th is all that happens that day, yet the 6th counts as day 2:
    // two stars, one tick, second card.
    ui->OnOpenClick();
    ui->OnCloseClick();
    SetDay(6);
    RunSeconds(1.1f);
    EXPECT_TRUE(Badge()->activeSelf());
    ui->OnOpenClick();
    EXPECT_EQ(LitStars(), 2);
    EXPECT_EQ(Checks(), 1);
    EXPECT_EQ(Highlighted(), 2);
    LanguageManager::mLanguage = Language::Chinese;
    // The text is rebuilt here so that it appears in the new language.
    ui->Refresh();
    EXPECT_EQ(TextOf(ui->SubTitle), "恭喜!今天你赢得了 200 金币!");
}

}  // namespace
}  // namespace toyfront
