// The menu scene's home panel: first start, stamina and its timer, the sandbox, the ways on.
#include <gtest/gtest.h>

#include "game/panels/BrawnPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuScene.h"
#include "game/panels/SelectSoldierPanel.h"
#include "game/panels/SettingPanel.h"
#include "tests/playloop/PlayLoopFixture.h"

namespace toyfront::test {
namespace {

// Drives the menu scene's home panel from stored values to what the player sees. A test first
// writes settings, stamina and the time stamp, then calls Home, which loads the scene and returns
// the panel, and then clicks, moves the clock or lets the recorded host answer. That order
// matters, because the panel takes up the stored values as the scene loads. Results are read from
// the texts, the shown panels, the current scene and the calls the host received.
class HomeTest : public PlayLoopFixture {
protected:
    MainPanel* Home() {
        Load(MenuScene::kName);
        MainPanel* home = Panel<MainPanel>();
        EXPECT_NE(home, nullptr);
        return home;
    }
    // The lock is the button's second child, found by its index, so reordering the children would
    // make this read another object.
    bool Locked(MainPanel* home) {
        return home->playModeTwoBtn.get()->transform()->GetChild(1)->gameObject()->activeSelf();
    }
    void Unlock() {
        engine::Settings::SetInt("SandBoxModeUnlock", 1);
        engine::Settings::SetInt("FirstKorvessaValue", 1);
    }
};

TEST_F(HomeTest, FirstStartShowsFullStaminaNoTimerNoCoinsALockedSandboxAndThePackOnTop) {
    MainPanel* home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(TextOf(home->brawns), "10/10");
    EXPECT_FALSE(Active(home->brawnsTime.get())) << "no timer at the maximum";
    EXPECT_EQ(TextOf(home->coins), "0");
    EXPECT_TRUE(Locked(home));
    // The flag was unset before the load, so finding 1 shows that the first start recorded itself.
    EXPECT_EQ(engine::Settings::GetInt("FirstKorvessaValue"), 1);
    EXPECT_EQ(brawn().Levels(), 1);
    ASSERT_TRUE(Shown("PackPanel"));
    EXPECT_GT(Panel<PackPanel>()->transform()->GetSiblingIndex(), home->transform()->GetSiblingIndex())
        << "the pack is drawn above the home panel";
    EXPECT_TRUE(Called({"ADShowNative", "106"})) << "the home advert";
    // This has to be checked before the clock moves on; the 0.6 seconds after it pass the
    // half-second mark.
    EXPECT_FALSE(Called({"onReqOperate", "1"})) << "not before half a second";
    Seconds(0.6f);
    EXPECT_TRUE(Called({"onReqOperate", "1"}));
}

TEST_F(HomeTest, ALaterStartKeepsTheStoredValuesAndATakenPackStaysShut) {
    engine::Settings::SetInt("FirstKorvessaValue", 1);
    engine::Settings::SetInt("KorvessaPackGetState", 1);
    // A value below the maximum tells the two cases apart: a first start would fill it up to 10.
    brawn().setBrawns(3);
    brawn().setGetBrawnsTime(BrawnManager::FormatStamp(now));
    MainPanel* home = Home();
    EXPECT_EQ(TextOf(home->brawns), "3/10") << "the first-start block does not run again";
    EXPECT_TRUE(Active(home->brawnsTime.get()));
    EXPECT_FALSE(Live("PackPanel"));
}

TEST_F(HomeTest, TheTimerCountsUpAndCreditsWholePeriods) {
    engine::Settings::SetInt("FirstKorvessaValue", 1);
    brawn().setBrawns(4);
    // 247 seconds are 4 minutes and 7 seconds and fall short of one period, so the stamina stays
    // at 4 while the timer runs.
    brawn().setGetBrawnsTime(BrawnManager::FormatStamp(now - std::chrono::seconds(247)));
    MainPanel* home = Home();
    EXPECT_EQ(TextOf(home->brawnsTime), "4:7") << "minutes and seconds without leading zeros";
    EXPECT_EQ(TextOf(home->brawns), "4/10");
    // The clock moves without a frame, so one single tick has to credit both periods: 4 becomes 6.
    // The text still shows the old span, 647 = 10 * 60 + 47, until the following frame counts from
    // the new stamp.
    now += std::chrono::seconds(400);  // 647 s since the stamp: two periods
    Frames(1);
    EXPECT_EQ(TextOf(home->brawns), "6/10");
    EXPECT_EQ(TextOf(home->brawnsTime), "10:47") << "the span the tick measured";
    Frames(1);
    EXPECT_EQ(TextOf(home->brawnsTime), "0:0") << "the stamp was reset to now";
}

TEST_F(HomeTest, SandboxButtonByStaminaAndLock) {
    struct Row {
        bool unlocked;
        int stamina;
        bool popup;         // BrawnPanel opens
        const char* scene;  // the scene after the press
        int staminaAfter;
        const char* why;
    } rows[] = {
        {true, 0, true, "MenuScene", 0, "no stamina: the stamina pop-up, nothing else"},
        {true, 1, false, "LoadScene", 0, "the last point buys the battle"},
        {false, 5, false, "MenuScene", 5, "locked: a video is asked for instead"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Needed for its first-start flag, which keeps the load from refilling the stamina; the
        // lock it opens is set again per row on the next line.
        Unlock();
        engine::Settings::SetInt("SandBoxModeUnlock", r.unlocked ? 1 : 0);
        engine::Settings::SetInt("KorvessaPackGetState", 1);
        brawn().setBrawns(r.stamina);
        brawn().setGetBrawnsTime(BrawnManager::FormatStamp(now));
        // Preset to 1, so that a 2 after the click can come only from the press that started the
        // sandbox battle.
        brawn().tempModeId = 1;
        MainPanel* home = Home();
        // Drops the calls made while the scene loaded, leaving those of the click to be checked.
        host->ClearCalls();
        Click(home->playModeTwoBtn);
        EXPECT_EQ(Shown("BrawnPanel"), r.popup);
        EXPECT_EQ(Scene(), r.scene);
        EXPECT_EQ(brawn().Brawns(), r.staminaAfter);
        EXPECT_EQ(brawn().tempModeId, std::string(r.scene) == "LoadScene" ? 2 : 1);
        EXPECT_EQ(Called({"TestADShowVideo", "unLockSandBoxMode"}), !r.unlocked);
        // The pop-up is hidden whether or not this row opened it, and the wait lets it close
        // before the next row loads the scene.
        ui().HidePanel<BrawnPanel>();
        Seconds(0.6f);
    }
}

TEST_F(HomeTest, TheUnlockVideoOpensTheSandboxForGoodOnlyWhenWatched) {
    engine::Settings::SetInt("KorvessaPackGetState", 1);
    // The failed video comes first, because a watched one is stored and would leave nothing locked
    // for the other case.
    for (const char* answer : {"callFail", "callMsg"}) {
        SCOPED_TRACE(answer);
        MainPanel* home = Home();
        Click(home->playModeTwoBtn);
        host->Send(answer, "video");
        Frames(2);
        const bool watched = std::string(answer) == "callMsg";
        EXPECT_EQ(MainPanel::sandboxUnlocked(), watched);
        EXPECT_EQ(Locked(home), !watched);
        EXPECT_EQ(LastAlert(), watched ? "Congratulations on successfully unlocking sandbox mode!"
                                       : "Failed to unlock sandbox mode!");
        EXPECT_EQ(Scene(), "MenuScene") << "unlocking starts no battle";
    }
    MainPanel* again = Home();
    EXPECT_FALSE(Locked(again)) << "stored: the next start shows it open";
}

TEST_F(HomeTest, EveryTileOpensItsPanelWithTheButtonSound) {
    engine::Settings::SetInt("KorvessaPackGetState", 1);
    MainPanel* home = Home();
    struct Row {
        // A pointer to member, so the table names buttons without holding any; home->*r.button
        // looks each one up on the loaded panel.
        engine::Ref<engine::Button> MainPanel::*button;
        const char* panel;
    } rows[] = {
        {&MainPanel::playModeOneBtn, "SelectSoldierPanel"},
        {&MainPanel::shopBtn, "SelectSoldierPanel"},
        {&MainPanel::settingBtn, "SettingPanel"},
        {&MainPanel::brawnBtn, "BrawnPanel"},
        {&MainPanel::coinsBtn, "GetCoinsPanel"},
        {&MainPanel::packBtn, "PackPanel"},
        {&MainPanel::signBtn, "SignPanel"},
        {&MainPanel::turnBtn, "TurnPanel"},
        {&MainPanel::girdBtn, "GirdPanel"},
        {&MainPanel::skinBtn, "SkinShopPanel"},
        {&MainPanel::luckyBtn, "FDYPanel"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.panel);
        // Emptied before each click, so the comparison below demands exactly one sound and no
        // other.
        sounds.clear();
        Click(home->*r.button);
        EXPECT_TRUE(Shown(r.panel));
        EXPECT_EQ(sounds, std::vector<std::string>{"Sounds/Button"});
        ui().HidePanel(r.panel);
        Seconds(0.6f);
    }
}

TEST_F(HomeTest, TheChannelDecidesTheHostPageButtons) {
    struct Row {
        const char* record;
        bool more, privacy;
    } rows[] = {{"", false, false},  // no record: the defaults, nothing received yet
                {R"({"moreGames": true, "ysclBtn": true})", true, true},
                {R"({"moreGames": true})", true, false}};
    engine::Settings::SetInt("KorvessaPackGetState", 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        ui().HidePanel<MainPanel>();  // a fresh home panel asks the channel again
        Seconds(0.6f);
        // The answer registered for the row before is removed, so each home panel hears one
        // record. The third row leaves ysclBtn out to show that the two buttons follow separate
        // keys.
        host->ClearAnswers();
        host->AnswerCalls("onChannelInfo", "callChannel", r.record);
        MainPanel* home = Home();
        // The host's answer needs frames to reach the panel before the buttons are read.
        Frames(2);
        EXPECT_EQ(Active(home->moveBtn.get()), r.more);
        EXPECT_EQ(Active(home->privacyBtn.get()), r.privacy);
        if (r.more) {
            Click(home->moveBtn);
            EXPECT_TRUE(Called({"ADShowMoreExciting", ""}));
        }
    }
}

TEST_F(HomeTest, TheStaminaVideoRefreshesTheHomeCount) {
    engine::Settings::SetInt("KorvessaPackGetState", 1);
    MainPanel* home = Home();
    Click(home->brawnBtn);
    Seconds(0.4f);
    Click(Panel<BrawnPanel>()->freeBtn);
    host->Send("callMsg", "watched");
    Frames(2);
    // This is a first start, so the stamina begins at 10; the video adds 10 more, and the count is
    // allowed past the maximum.
    EXPECT_EQ(TextOf(home->brawns), "20/10");
    EXPECT_FALSE(Active(home->brawnsTime.get())) << "no timer above the maximum";
}

}  // namespace
}  // namespace toyfront::test
