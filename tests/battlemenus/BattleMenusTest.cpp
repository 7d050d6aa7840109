// The end of a battle through the battle menus: the result panel and the time scale, the campaign
// progress, the reward counting up and its doubling by video, the level the victory opens and the
// ways on from the result (next level, replay, home) with the stamina they cost.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "game/panels/BrawnPanel.h"
#include "game/panels/GameScene.h"
#include "game/panels/LostPanel.h"
#include "game/panels/WinPanel.h"
#include "tests/battlemenus/BattleMenusFixture.h"

namespace toyfront {
namespace {

using test::BattleMenusFixture;

// Fights battles to their end in a runtime of each test's own and checks what the menus then do to
// the panels, coins, progress, stamina and time scale. Most tests walk a table of cases: set the
// player's data, load the battle, decide it, wait, press a button, compare. The cases of one test
// share runtime and player data, so loops that open a result panel hide it and run a second before
// the next case. Waits after a result are in real seconds, and game time passes at half that rate.
class BattleMenusTest : public ::testing::Test, public BattleMenusFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override { StartMenus(runtime); }
    void TearDown() override { Stop(); }

    // A missing text gives -1, which no expected reward equals. The text has to start with a
    // number, as std::stoi throws otherwise.
    static int Figure(const engine::Ref<engine::Text>& t) {
        return t.get() ? std::stoi(t.get()->text()) : -1;
    }

    engine::Runtime runtime;
};

TEST_F(BattleMenusTest, TheBattleSceneHasItsMenusAndTheyTakeTheBattlesResult) {
    Load(GameType::Deafult);
    ASSERT_NE(menus(), nullptr);
    EXPECT_EQ(BattleLinks::menus, menus()) << "the result goes to the menus, not to the banner";
    EXPECT_NE(BattleLinks::ratePrompt, nullptr);
    const engine::GameObject* joystick = menus()->cameraControlJoystickGO.get();
    ASSERT_NE(joystick, nullptr);
    // Compares pointers: the HUD and the menus must hold the very same object, not two alike.
    EXPECT_EQ(hud->gameScene.get()->joy.get(), joystick) << "the HUD shows the same joystick with its list";
    EXPECT_FALSE(joystick->activeSelf());
}

TEST_F(BattleMenusTest, VictoryAndDefeatOpenTheirPanelAndSlowTheBattleToHalfSpeed) {
    struct Row {
        bool won;
        const char* wantSound;
        const char* wantOperate;
    } rows[] = {{true, "Sounds/Win", "3"}, {false, "Sounds/Lost", "4"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.won ? "victory" : "defeat");
        Load(GameType::Deafult);
        // Cleared after Load, so that the sounds and host calls checked below come from the result
        // and not from opening the battle.
        host->ClearCalls();
        sounds.clear();
        Finish(r.won);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
        // The pair of checks demands exactly one panel: the right one open and the other absent.
        EXPECT_EQ(Live<WinPanel>(), r.won);
        EXPECT_EQ(Live<LostPanel>(), !r.won);
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), r.wantSound), sounds.end());
        const std::vector<std::string> operate = host->ParametersOf("onReqOperate");
        // Counts instead of searching, so a result reported twice fails as well.
        EXPECT_EQ(std::count(operate.begin(), operate.end(), r.wantOperate), 1);
        UIManager::Instance().HidePanel<WinPanel>();
        UIManager::Instance().HidePanel<LostPanel>();
        engine::Time::setTimeScale(1);
        RunSeconds(1);
    }
}

TEST_F(BattleMenusTest, TheRewardCountsUpFromZeroOnTheGameClock) {
    Load(GameType::Deafult);
    const int reward = pd->rewardForLevel[0].winReward;
    // A reward of only a few coins could leave no whole figure strictly between zero and the full
    // sum for the halfway check.
    ASSERT_GT(reward, 10);
    // Read before Finish, because the coins are paid when the result appears and not when the
    // figure has counted up.
    const int before = pd->gold();
    Finish(true);
    WinPanel* win = Panel<WinPanel>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(pd->gold(), before + reward) << "paid at once, whatever the figure shows";
    EXPECT_LT(Figure(win->rewardText), reward) << "still counting";

    // Half of the 0.5 s count in game time, which runs at half speed: half a real second.
    RunRealSeconds(0.5f);
    const int halfway = Figure(win->rewardText);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, reward);
    // Together 1.1 real seconds, or 0.55 s of game time, which is past the end of the 0.5 s count.
    RunRealSeconds(0.6f);
    EXPECT_EQ(Figure(win->rewardText), reward);
    EXPECT_EQ(menus()->reward, reward);
}

TEST_F(BattleMenusTest, TheVideoDoublesTheRewardOnceOrLeavesTheOfferWhenNotWatched) {
    struct Row {
        const char* why;
        bool won;
        const char* answer;
        int wantExtra;   // coins paid on top of the reward
        int wantFigure;  // the figure shown at the end
        bool wantOffer;  // the x2 button still offered
        const char* wantAlert;
    } rows[] = {
        {"victory, watched: 150 more, shows 300", true, "callMsg", 150, 300, false,
         "Congratulations, your reward is doubled!"},
        {"defeat, watched", false, "callMsg", 150, 300, false, "Congratulations, your reward is doubled!"},
        {"not watched: nothing paid, offer back", true, "callFail", 0, 150, true,
         "Failed to double the reward!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Victory and defeat get the same reward, set before the battle loads, so one set of
        // expected figures serves both.
        pd->rewardForLevel[0].winReward = 150;
        pd->rewardForLevel[0].loseReward = 150;
        Load(GameType::Deafult);
        Finish(r.won);
        // 1.2 real seconds are 0.6 s of game time, so the first count is over. Doubling during the
        // count would take the partial figure instead.
        RunRealSeconds(1.2f);
        // The cast gives both branches a common type; WinPanel* and LostPanel* do not convert to
        // each other.
        ResultPanel* panel = r.won ? static_cast<ResultPanel*>(Panel<WinPanel>()) : Panel<LostPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(Figure(panel->rewardText), 150);
        // Taken after the result has paid its 150, so the difference below is only what the video
        // adds.
        const int before = pd->gold();
        host->ClearCalls();

        ClickButton(panel->x2Btn);
        EXPECT_EQ(host->ParametersOf("TestADShowVideo"), std::vector<std::string>{"X2Reward"});
        EXPECT_FALSE(panel->x2Btn.get()->gameObject()->activeSelf()) << "no second request while it plays";
        // Plays the host's reply to the video request; until it comes, the x2 button stays hidden.
        host->Send(r.answer, "1");
        RunRealSeconds(1.2f);
        EXPECT_EQ(pd->gold(), before + r.wantExtra);
        // After a watched video the figure counts on to 150 + 150 = 300; after a failed one it
        // stays at 150.
        EXPECT_EQ(Figure(panel->rewardText), r.wantFigure);
        EXPECT_EQ(panel->x2Btn.get()->gameObject()->activeSelf(), r.wantOffer);
        EXPECT_EQ(host->ParametersOf("ADShowAlert"), std::vector<std::string>{r.wantAlert});
        UIManager::Instance().HidePanel<WinPanel>();
        UIManager::Instance().HidePanel<LostPanel>();
        engine::Time::setTimeScale(1);
        RunSeconds(1);
    }
}

TEST_F(BattleMenusTest, AddX2WhileTheFirstCountRunsDoublesThePartialFigure) {
    pd->rewardForLevel[0].winReward = 1000;
    Load(GameType::Deafult);
    Finish(true);
    // Half a real second is 0.25 s of game time, which stops in the middle of the 0.5 s count.
    RunRealSeconds(0.5f);
    const int partial = menus()->reward;
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, 1000);
    const int before = pd->gold();
    // Doubles the figure reached so far, not the full reward: with 400 on show it pays 400 more
    // and ends at 800. The wait then shows that the first count does not carry on to 1000.
    menus()->AddX2();
    RunRealSeconds(1.5f);
    EXPECT_EQ(pd->gold(), before + partial);
    EXPECT_EQ(menus()->reward, partial * 2);
}

TEST_F(BattleMenusTest, AVictoryAdvancesTheCampaignOnlyFromTheNewestBattle) {
    struct Row {
        const char* why;
        GameType mode;
        int battle;
        int progress;
        int wantProgress;
        bool wantAllWon;
    } rows[] = {
        {"the newest battle: one further", GameType::Deafult, 3, 3, 4, false},
        {"an earlier battle replayed: unchanged", GameType::Deafult, 2, 3, 3, false},
        {"the last battle: unchanged, the whole campaign won", GameType::Deafult, 59, 59, 59, true},
        {"sandbox: the same test as an earlier battle", GameType::Sandbox, 5, 5, 6, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // The rows rely on this number: with 60 battles counted from 0, battle 59 is the last.
        ASSERT_EQ(pd->allBattlesCount, 60);
        auto& missions = pd->countrys[0].complitedMissions;
        ASSERT_GT(missions.size(), 1u);
        // The slot matches the arguments 0 and 1 passed to Load below, and it is set first so that
        // the battle starts from this progress.
        missions[1] = r.progress;
        Load(r.mode, 0, 1, r.battle);
        int allWon = 0;
        // Subscribed after Load, on the menus of the battle just opened. The handler refers to
        // this row's own counter, so it must not be called once the row is over.
        menus()->OnAllBattlesWin += [&allWon] { ++allWon; };
        menus()->ShowWinMenu();
        // Progress moves only when the battle fought equals it: 3 at 3 gives 4, while 2 at 3 stays
        // 3. Sandbox moves too, 5 at 5 giving 6, and 59 stays 59 since no battle follows.
        EXPECT_EQ(pd->countrys[0].complitedMissions[1], r.wantProgress);
        EXPECT_EQ(allWon, r.wantAllWon ? 1 : 0);
        UIManager::Instance().HidePanel<WinPanel>();
        engine::Time::setTimeScale(1);
        RunSeconds(1);
    }
}

TEST_F(BattleMenusTest, WinningTheNewestLevelOpensTheNextAndNextLeadsThere) {
    struct Row {
        const char* why;
        GameType mode;
        int level;  // 1-based, the battle fought
        int levels;
        int wantLevels;
        bool wantNext;
        int wantNextLevel;  // tempLevelId after Next
    } rows[] = {
        {"level 5 with 5 open opens 6", GameType::Deafult, 5, 5, 6, true, 6},
        {"level 3 with 6 open leaves 6", GameType::Deafult, 3, 6, 6, true, 6},
        {"level 30 won: next is level 1", GameType::Deafult, 30, 30, 31, true, 1},
        {"sandbox: no next level, nothing opened", GameType::Sandbox, 1, 4, 4, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        BrawnManager& bm = BrawnManager::Instance();
        bm.setLevels(r.levels);
        bm.setBrawns(5);
        // Load counts battles from 0 and the table counts levels from 1, so level 5 is battle 4.
        Load(r.mode, 0, 1, r.level - 1);
        if (r.mode == GameType::Deafult) {
            EXPECT_EQ(bm.tempLevelId, r.level) << "follows the battle fought";
        }
        EXPECT_EQ(bm.tempModeId, r.mode == GameType::Sandbox ? 2 : 1);
        Finish(true);
        RunRealSeconds(0.6f);
        WinPanel* win = Panel<WinPanel>();
        ASSERT_NE(win, nullptr);
        // A new level opens only when the newest one is won: 5 of 5 gives 6, but 3 of 6 leaves 6.
        EXPECT_EQ(bm.Levels(), r.wantLevels);
        EXPECT_EQ(win->nextBtn.get()->gameObject()->activeSelf(), r.wantNext);
        if (r.wantNext) {
            // Without this, the "LoadScene" noted in the previous row would still be in the list.
            loaded.clear();
            ClickButton(win->nextBtn);
            EXPECT_EQ(loaded, std::vector<std::string>{"LoadScene"});
            // Next leads to the newest open level, not the one after the battle fought: winning
            // level 3 with 6 open goes to 6. After level 30 it goes back to 1, although the count
            // of open levels has risen to 31.
            EXPECT_EQ(bm.tempLevelId, r.wantNextLevel);
            EXPECT_EQ(bm.Brawns(), 4) << "one stamina point";
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        }
        UIManager::Instance().HidePanel<WinPanel>();
        engine::Time::setTimeScale(1);
        RunSeconds(1);
    }
}

TEST_F(BattleMenusTest, ReplayAndHomeFromTheResultAndNoStaminaOpensThePopUp) {
    struct Row {
        const char* why;
        bool won;
        bool home;
        int stamina;
        std::vector<std::string> wantLoaded;
        int wantStamina;
        bool wantBrawnPanel;
    } rows[] = {
        {"replay after a defeat: one point", false, false, 3, {"LoadScene"}, 2, false},
        {"replay after a victory without stamina: the pop-up, no scene", true, false, 0, {}, 0, true},
        {"home costs nothing", true, true, 0, {"LoadHomeScene"}, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        BrawnManager::Instance().setBrawns(r.stamina);
        // Battle 4 counted from 0 is level 5, the number checked at the end of the row.
        Load(GameType::Deafult, 0, 1, 4);
        Finish(r.won);
        RunRealSeconds(0.6f);
        ResultPanel* panel = r.won ? static_cast<ResultPanel*>(Panel<WinPanel>()) : Panel<LostPanel>();
        ASSERT_NE(panel, nullptr);
        loaded.clear();
        ClickButton(r.home ? panel->homeBtn : panel->restartBtn);
        EXPECT_EQ(loaded, r.wantLoaded);
        EXPECT_EQ(BrawnManager::Instance().Brawns(), r.wantStamina);
        EXPECT_EQ(Live<BrawnPanel>(), r.wantBrawnPanel);
        // Holds for the pop-up case too, where no scene is loaded, so this loop needs no reset of
        // the time scale before its next row.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(BrawnManager::Instance().tempLevelId, 5) << "the same level again";
        UIManager::Instance().HidePanel<WinPanel>();
        UIManager::Instance().HidePanel<LostPanel>();
        UIManager::Instance().HidePanel<BrawnPanel>();
        RunSeconds(1);
    }
}

TEST_F(BattleMenusTest, TheClassicWaysOutGoThroughTheLoadingScene) {
    Load(GameType::Deafult, 0, 1, 7);
    // Stands for the half speed a result leaves behind, so the check below can show that the way
    // on restores it.
    engine::Time::setTimeScale(0.5f);
    menus()->OnNextLevelButtonClick();
    // The scene change is looked at one frame after the click.
    rt->RunFrames(1);
    EXPECT_EQ(pd->selectedBattleId, 8);
    EXPECT_EQ(pd->loadSceneName, "game");
    EXPECT_EQ(loaded, std::vector<std::string>{"loading"});
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);

    // Battle 59 is the last of 60, so the next one wraps round to 0.
    Load(GameType::Deafult, 0, 1, 59);
    loaded.clear();
    menus()->OnNextLevelButtonClick();
    rt->RunFrames(1);
    EXPECT_EQ(pd->selectedBattleId, 0) << "after the last battle the campaign starts over";

    Load(GameType::Deafult);
    loaded.clear();
    // Zero differs from both normal and half speed, so any change the button made would show. The
    // frame still runs, as RunFrames counts frames and not game time.
    engine::Time::setTimeScale(0);
    menus()->OnMenuButtonClick();
    rt->RunFrames(1);
    EXPECT_EQ(loaded, std::vector<std::string>{"menu"});
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f) << "the menu button leaves the time scale alone";
}

TEST_F(BattleMenusTest, SandboxCaptionsAndTheWinnerLine) {
    struct Row {
        Language language;
        const char* left;
        const char* right;
    } rows[] = {{Language::English, "SIDE 1", "SIDE 2"}, {Language::Chinese, "第1面 ", "第2面 "}};
    for (const Row& r : rows) {
        // Set before Load, since the side captions are written when the battle opens. They are
        // compared exactly, including the space at the end of the Chinese ones.
        LanguageManager::mLanguage = r.language;
        Load(GameType::Sandbox, 0, 2);
        EXPECT_EQ(TextOf(menus()->leftSideText), r.left);
        EXPECT_EQ(TextOf(menus()->rightSideText), r.right);
    }
    // The line shows the text it is given, whatever the language, and the second argument switches
    // its object on or off.
    menus()->SetWinSideText("SIDE 2 WIN!", true);
    EXPECT_EQ(TextOf(menus()->winSideText), "SIDE 2 WIN!");
    EXPECT_TRUE(menus()->winSideText.get()->gameObject()->activeSelf());
    menus()->SetWinSideText("", false);
    EXPECT_FALSE(menus()->winSideText.get()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace toyfront
