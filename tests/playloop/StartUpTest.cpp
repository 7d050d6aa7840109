// The start scene (loading bar and privacy consent) and the two loading scenes.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "game/panels/GamePanel.h"
#include "game/panels/LoadPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/StartPanel.h"
#include "game/panels/StartScene.h"
#include "tests/playloop/PlayLoopFixture.h"

namespace toyfront::test {
namespace {

// Runs the start scene and the two loading scenes in simulated time and checks when each one moves
// on. The start scene leaves for the menu once two conditions hold: the bar is full, and the
// consent is settled by a stored answer, by the host's message or by the player. The loading
// scenes fill a bar of their own, clear a set of panels and end in the battle or the menu. Tests
// set the stored consent or the menu choice before loading, as the scene acts on it from there.
class StartUpTest : public PlayLoopFixture {
protected:
    TarnPrivacyPolicy* Consent() const { return engine::Object::FindObjectOfType<TarnPrivacyPolicy>(); }
    // Gives -1 when the panel or its slider is missing, so the lower bounds tested below fail
    // instead of crashing on a null pointer.
    float Bar() {
        StartPanel* p = Panel<StartPanel>();
        return p && p->slider.get() ? p->slider.get()->value() : -1.f;
    }
};

TEST_F(StartUpTest, TheBarFillsInAboutASecondOfRealTimeWhateverTheTimeScale) {
    // Agreed earlier: only the bar stands between the start and the menu.
    engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, TarnPrivacyPolicy::kAgreed);
    for (float scale : {1.f, 0.f}) {
        SCOPED_TRACE(scale);
        Load(StartScene::kName);
        engine::Time::setTimeScale(scale);  // a pause left over must not hold the bar
        ASSERT_NE(Panel<StartPanel>(), nullptr);
        // About five of the ten steps are done by now, so the bar is near 0.5. The further 0.6 s
        // bring the total to 1.15 s, just past the full bar.
        Seconds(0.55f);
        EXPECT_GT(Bar(), 0.3f);
        EXPECT_LT(Bar(), 0.8f) << "it fills step by step";
        EXPECT_EQ(Scene(), StartScene::kName);
        Seconds(0.6f);
        EXPECT_EQ(Scene(), StartScene::kMenuScene) << "full after ten steps of 0.1 s";
        EXPECT_TRUE(Called({"ADShowNative", "102"})) << "loading began";
        EXPECT_TRUE(Called({"ADShowNative", "144"})) << "loading ended";
        // The adverts of the first pass would otherwise satisfy the checks of the second.
        host->ClearCalls();
    }
}

TEST_F(StartUpTest, ConsentDecidesWhenTheStartSceneLeads_On) {
    struct Row {
        const char* stored;
        const char* answer;  // what the host sends, a few frames in; null: nothing
        bool menuAfterBar;
        bool viewShown;
        const char* why;
    } rows[] = {
        {"Agreed", nullptr, true, false, "agreed in an earlier run: no question"},
        {"", "jump", true, false, "the host settled the consent itself"},
        {"", "show", false, true, "first start: the consent waits for the player"},
        {"Declined", "show", false, true, "anything but Agreed asks again"},
        {"Agreed", "show", true, false, "agreed earlier: the host's show is passed over"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, r.stored);
        Load(StartScene::kName);
        // The host answers only after the scene has started, so the message meets a running start
        // scene.
        Frames(5);
        if (r.answer) host->Send("callSHowPP", r.answer);
        // Longer than the bar needs, so a scene that has not changed by now is held by the consent
        // alone.
        Seconds(1.4f);
        EXPECT_EQ(Scene() == StartScene::kMenuScene, r.menuAfterBar);
        // Checked only while the start scene is still there.
        if (!r.menuAfterBar) {
            ASSERT_NE(Consent(), nullptr);
            EXPECT_EQ(Consent()->viewShown(), r.viewShown);
            EXPECT_GE(Bar(), 1.f) << "the bar is full and waits";
        }
    }
}

TEST_F(StartUpTest, AgreeingStoresTheConsentAndOpensTheMenuAndALaterStartAsksNoMore) {
    Load(StartScene::kName);
    Frames(3);
    host->Send("callSHowPP", "show");
    // Past the bar's full second, so that after the click nothing but the consent is left to wait
    // for and two frames are enough.
    Seconds(1.3f);
    ASSERT_TRUE(Consent()->viewShown());
    engine::GameObject* agree = nullptr;
    // The button has no typed field to go through here, so it is found by its object's name.
    for (auto* b : engine::Object::FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name() == "AgreeBtn") agree = b->gameObject();
    ASSERT_NE(agree, nullptr);
    Click(agree->GetComponent<engine::Button>());
    Frames(2);
    EXPECT_EQ(engine::Settings::GetString(TarnPrivacyPolicy::kConsentKey), "Agreed");
    EXPECT_EQ(Scene(), StartScene::kMenuScene);

    // No host message is sent this time: the stored answer alone has to open the menu.
    Load(StartScene::kName);
    Seconds(1.2f);
    EXPECT_EQ(Scene(), StartScene::kMenuScene) << "no consent view the second time";
}

TEST_F(StartUpTest, AHostThatNeverAnswersGetsTheConsentShownAfterItsTimeOut) {
    Load(StartScene::kName);
    // Half a second before the time-out the view must be hidden; one second later, half a second
    // past it, the view must show.
    Seconds(TarnPrivacyPolicy::kHostAnswerSeconds - 0.5f);
    ASSERT_NE(Consent(), nullptr);
    EXPECT_FALSE(Consent()->viewShown());
    Seconds(1.f);
    EXPECT_TRUE(Consent()->viewShown()) << "the game asks the player itself";
    EXPECT_EQ(Scene(), StartScene::kName);
}

TEST_F(StartUpTest, DecliningAsksTheHostToQuit) {
    Load(StartScene::kName);
    // Sent straight after loading, so the player declines while the bar is still filling.
    host->Send("callSHowPP", "show");
    Seconds(0.2f);
    for (auto* b : engine::Object::FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name() == "DeclineBtn") Click(b);
    EXPECT_TRUE(Called({"ADShowQuit", ""}));
    EXPECT_EQ(Scene(), StartScene::kName);
    // Any other stored value makes the next start ask again.
    EXPECT_NE(engine::Settings::GetString(TarnPrivacyPolicy::kConsentKey), "Agreed");
}

TEST_F(StartUpTest, LoadSceneTurnsTheMenuChoiceIntoTheBattleChoice) {
    // Levels count from 1 and missions from 0, so in mode 1 level 12 gives mission 11. Mode 2
    // ignores the level and gives -1.
    struct Row {
        int mode, level;
        GameType type;
        int battleId;
        const char* why;
    } rows[] = {
        {1, 12, GameType::Deafult, 11, "campaign level 12 is mission 11"},
        {1, 1, GameType::Deafult, 0, "the first level"},
        {2, 12, GameType::Sandbox, -1, "sandbox whatever the level"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Reset for each row, so the 11 and the 0 must come from this load and not from the row
        // before.
        pd->selectedBattleId = -1;
        brawn().tempModeId = r.mode;
        brawn().tempLevelId = r.level;
        Load("LoadScene");
        EXPECT_TRUE(Shown("LoadPanel"));
        Seconds(0.5f);
        EXPECT_EQ(Scene(), "LoadScene") << "the bar is still filling";
        // 1.2 s in all, enough to fill the bar and change the scene.
        Seconds(0.7f);
        EXPECT_EQ(Scene(), "GameScene");
        EXPECT_EQ(pd->gameType, r.type);
        EXPECT_EQ(pd->selectedBattleId, r.battleId);
        Seconds(0.6f);
        EXPECT_FALSE(Live("LoadPanel")) << "the loading screen is gone";
    }
}

TEST_F(StartUpTest, TheLoadingScenesClearThePanelsOfTheSceneLeft) {
    for (const char* scene : {"LoadScene", "LoadHomeScene"}) {
        SCOPED_TRACE(scene);
        for (const char* key : {"WinPanel", "LostPanel", "PausePanel", "MainPanel", "SelectPanel"})
            ui().ShowPanel(key);
        ui().ShowPanel<GamePanel>();
        ui().ShowPanel("PackPanel");  // a reward pop-up: not on the list
        Frames(2);
        // Both scenes must clear the same panels, whichever way the player is going.
        engine::SceneManager::LoadScene(scene);
        Frames(1);
        Seconds(0.6f);  // the exit animations
        for (const char* key :
             {"WinPanel", "LostPanel", "PausePanel", "MainPanel", "SelectPanel", "GamePanel"})
            EXPECT_FALSE(Live(key)) << key;
        EXPECT_TRUE(Live("PackPanel")) << "panels not on the list stay";
        // The loading scenes leave this panel alone, so it is hidden by hand. The wait lets the
        // bar finish, so the next pass starts from a settled scene.
        ui().HidePanel("PackPanel");
        Seconds(1.5f);
    }
    EXPECT_EQ(Scene(), "MenuScene") << "the way home ends in the menu";
}

TEST_F(StartUpTest, EveryRoadSceneIsRegisteredUnderItsNameAndIndex) {
    const struct {
        const char* name;
        int index;
    } scenes[] = {
        {"StartScene", 0}, {"MenuScene", 1}, {"GameScene", 2}, {"LoadScene", 3}, {"LoadHomeScene", 4}};
    for (const auto& s : scenes) {
        EXPECT_TRUE(engine::SceneManager::HasScene(s.name)) << s.name;
        // Loading by index and comparing the name ties the two together; a swapped pair would fail
        // here.
        engine::SceneManager::LoadScene(s.index);
        EXPECT_EQ(Scene(), s.name);
        Frames(1);
    }
}

}  // namespace
}  // namespace toyfront::test
