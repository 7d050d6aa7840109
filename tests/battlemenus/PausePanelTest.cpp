// The pause panel over a battle, opened by the HUD's pause button: the battle stands still while
// it is shown; resume, restart (one stamina point, or the stamina pop-up with the battle running
// on) and home.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/panels/BrawnPanel.h"
#include "game/panels/PausePanel.h"
#include "tests/battlemenus/BattleMenusFixture.h"

namespace toyfront {
namespace {

using test::BattleMenusFixture;

// Opens the pause panel in a loaded battle, presses its buttons and reads back the time scale, the
// recorded scene loads, the stamina count and which panels are live. SetUp starts the menus and
// each test then loads its own battle. Two tests reach the panel through Pause(), the last through
// the menus object. The fixture's records of sounds, scene loads and host calls pile up, so a test
// clears the one it is about to check just before the click.
class PausePanelTest : public ::testing::Test, public BattleMenusFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override { StartMenus(runtime); }
    void TearDown() override { Stop(); }

    // The battle with the pause panel opened by its button, past the entrance.
    PausePanel* Pause() {
        ClickButton(hud->pauseBtn);
        // Counted in frames, because game time does not advance while the panel holds the time
        // scale at 0.
        rt->RunFrames(30);
        return Panel<PausePanel>();
    }

    engine::Runtime runtime;
};

TEST_F(PausePanelTest, ThePauseButtonStopsTheBattleAndResumeRestartsItAtOnce) {
    BrawnManager::Instance().setBrawns(4);
    Load(GameType::Deafult);
    // Drops the calls made while the battle loaded, so the count of 1 below belongs to opening the
    // panel.
    host->ClearCalls();
    PausePanel* pause = Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(host->CountOf("TestADInterstitial"), 1) << "the pause advert";
    const double frozen = engine::Time::timeAsDouble();
    rt->RunFrames(20);
    EXPECT_DOUBLE_EQ(engine::Time::timeAsDouble(), frozen) << "the game clock stands still";

    // The pause button's own click was recorded too; without this the list would hold more than
    // the resume click.
    sounds.clear();
    ClickButton(pause->resumeBtn);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "at once, before the exit fade";
    EXPECT_EQ(sounds, std::vector<std::string>{"Sounds/Button"});
    EXPECT_TRUE(loaded.empty());
    // This wait is on the game clock, so it also depends on the time scale being back at 1.
    RunSeconds(0.6f);
    EXPECT_FALSE(Live<PausePanel>()) << "gone after its exit on the game clock";
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 4) << "resuming is free";
}

TEST_F(PausePanelTest, RestartAndHome) {
    struct Row {
        const char* why;
        bool home;
        int stamina;
        std::vector<std::string> wantLoaded;
        int wantStamina;
        bool wantBrawnPanel;
        bool wantPauseLive;
    } rows[] = {
        {"restart: one point, the same level again", false, 2, {"LoadScene"}, 1, false, true},
        {"restart with 0 stamina: the pop-up, the battle runs on behind both", false, 0, {}, 0, true, true},
        {"home: free", true, 0, {"LoadHomeScene"}, 0, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        BrawnManager::Instance().setBrawns(r.stamina);
        // The last argument, 6, is the mission counted from 0; tempLevelId below is expected to be
        // 7, one more, whichever button was pressed.
        Load(GameType::Deafult, 0, 1, 6);
        PausePanel* pause = Pause();
        ASSERT_NE(pause, nullptr);
        loaded.clear();
        ClickButton(r.home ? pause->homeBtn : pause->restartBtn);
        EXPECT_EQ(loaded, r.wantLoaded);
        // Restart takes 2 points to 1, but with 0 points it must leave 0 and not go negative.
        EXPECT_EQ(BrawnManager::Instance().Brawns(), r.wantStamina);
        EXPECT_EQ(Live<BrawnPanel>(), r.wantBrawnPanel);
        EXPECT_EQ(Live<PausePanel>(), r.wantPauseLive) << "the loading scene removes it, not the button";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(BrawnManager::Instance().tempLevelId, 7);
        if (r.wantBrawnPanel) {
            const double before = engine::Time::timeAsDouble();
            rt->RunFrames(10);
            EXPECT_GT(engine::Time::timeAsDouble(), before) << "the battle runs on";
        }
        // The rows share one runtime, so both panels are hidden and given a second to leave; a
        // stamina pop-up left from the second row would fail the third, which expects none.
        UIManager::Instance().HidePanel<PausePanel>();
        UIManager::Instance().HidePanel<BrawnPanel>();
        RunSeconds(1);
    }
}

TEST_F(PausePanelTest, TheMenusPauseIsTheSamePanel) {
    Load(GameType::Deafult);
    menus()->ShowPauseMenuMenu();
    rt->RunFrames(2);
    EXPECT_TRUE(Live<PausePanel>());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(menus()->menus[0].get()->activeSelf()) << "the in-battle menu steps aside";
    // Resuming here has to undo both effects of the pause, the stopped clock and the hidden first
    // menu, before the panel itself has gone.
    menus()->OnResumeButtonClick();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(menus()->menus[0].get()->activeSelf());
    RunSeconds(0.6f);
    EXPECT_FALSE(Live<PausePanel>());
}

}  // namespace
}  // namespace toyfront
