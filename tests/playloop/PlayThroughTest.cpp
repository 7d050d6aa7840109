// The road a new player travels, driven headless through the real scenes with pointer input on
// the real buttons: consent, home, campaign, side, play, level 1, units placed through the HUD,
// the battle fought to a victory, next level, the back key pausing and resuming, pause, home; then a relaunch
// on the same data finds the consent kept, the stamina spent and level 2 open.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/battle/BattleField.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "game/panels/GamePanel.h"
#include "game/panels/LevelPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/PackPanel.h"
#include "game/panels/PausePanel.h"
#include "game/panels/SelectPanel.h"
#include "game/panels/SelectSoldierPanel.h"
#include "game/panels/SoldierEnitty.h"
#include "game/panels/StartScene.h"
#include "game/panels/WinPanel.h"
#include "game/scenes/BattleScene.h"
#include "tests/playloop/PlayLoopFixture.h"

namespace toyfront::test {
namespace {

class PlayThroughTest : public PlayLoopFixture {
protected:
    void SetUp() override {
        // The battle as the game plays it: its locations, camera rig and opening move.
        BattleScene::options().playable = true;
        UseFiles();
        Relaunch();
    }
    void TearDown() override { BattleScene::options() = BattleScene::Options{}; }

    engine::Button* NamedButton(const char* name) {
        for (engine::Button* b : engine::Object::FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) return b;
        return nullptr;
    }
    // Runs frames until done() or the limit (seconds of real time); true when done.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += rt->frameSeconds()) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // A tap on the screen point of a world position, through the main camera.
    void TapWorld(const engine::Vector3& world) {
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const engine::Vector3 s = cam->WorldToScreenPoint(world);
        ASSERT_GT(s.z, 0.f) << "in front of the camera";
        engine::Input::FeedMousePosition({s.x, s.y});
        Frames(1);
        engine::Input::FeedMouseButton(0, true);
        Frames(1);
        engine::Input::FeedMouseButton(0, false);
        Frames(2);
    }
};

TEST_F(PlayThroughTest, FromTheConsentThroughAVictoryToTheNextLevelAndHome) {
    // Start scene: the host brings up the consent a few frames in; the bar fills meanwhile.
    Load(StartScene::kName);
    Frames(4);
    host->Send("callSHowPP", "show");
    ASSERT_TRUE(Until([&] { return NamedButton("AgreeBtn") != nullptr; }, 2.f)) << "the consent view";
    Seconds(1.2f);
    EXPECT_EQ(Scene(), StartScene::kName) << "the game waits for the player's answer";
    Click(NamedButton("AgreeBtn"));
    ASSERT_TRUE(Until([&] { return Scene() == "MenuScene"; }, 1.f));
    Frames(3);

    // Home on a first start: full stamina and the starter pack on top, closed by its button.
    MainPanel* home = Panel<MainPanel>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(TextOf(home->brawns), "10/10");
    ASSERT_TRUE(Shown("PackPanel"));
    Click(Panel<PackPanel>()->closeBtn);
    Seconds(0.6f);
    ASSERT_FALSE(Live("PackPanel"));

    // Campaign, the first side, play, level 1.
    Click(home->playModeOneBtn);
    Seconds(0.4f);
    Click(Panel<SelectSoldierPanel>()->silderOneBtn);
    EXPECT_EQ(pd->selectedCountry, 0);
    EXPECT_EQ(pd->enemyCountry, 1);
    Seconds(0.4f);
    Click(Panel<SelectPanel>()->playBtn);
    Seconds(0.4f);
    LevelPanel* levels = Panel<LevelPanel>();
    ASSERT_NE(levels, nullptr);
    Click(levels->levelButtons[0].get()->GetComponent<engine::Button>());
    EXPECT_EQ(Scene(), "LoadScene");
    EXPECT_EQ(brawn().Brawns(), 9) << "one stamina point for the battle";

    // The loading scene leads into the battle of mission 0, the menu panels gone.
    ASSERT_TRUE(Until([&] { return Scene() == "GameScene"; }, 2.f));
    EXPECT_EQ(pd->selectedBattleId, 0);
    EXPECT_EQ(pd->gameType, GameType::Deafult);
    Seconds(0.6f);
    for (const char* key : {"MainPanel", "SelectSoldierPanel", "SelectPanel", "LevelPanel", "LoadPanel"})
        EXPECT_FALSE(Live(key)) << key;

    // The HUD opens its unit list when the camera's opening move ends.
    GamePanel* hud = Panel<GamePanel>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(Until(
        [&] { return hud->selectSoldierView.get() && hud->selectSoldierView.get()->activeSelf(); }, 15.f))
        << "the unit list";
    Frames(10);

    // Pick the first card and tap three spots of the spawn zone.
    GameController* gc = GameController::instance;
    ASSERT_NE(gc, nullptr);
    Click(hud->elements[0].get()->selectBtn);
    EXPECT_EQ(hud->selectedElementId, 0);
    engine::GameObject* zone = gc->currentBattleField()->spawnZoneGO;
    ASSERT_NE(zone, nullptr);
    const engine::Vector3 centre =
        zone->transform()->TransformPoint(zone->GetComponent<engine::BoxCollider>()->center());
    const engine::Vector3 half = engine::Vector3::Scale(zone->GetComponent<engine::BoxCollider>()->size(),
                                                        zone->transform()->lossyScale()) *
                                 0.5f;
    for (float f : {-0.5f, 0.f, 0.5f}) TapWorld(engine::Vector3(centre.x + f * half.x, 0.f, centre.z));
    EXPECT_EQ(gc->botController->teamsInfos[0].botsCount(), 3) << "three units placed by touch";
    // The rest of the points on the third card, along the zone's rows.
    Click(hud->elements[2].get()->selectBtn);
    EXPECT_EQ(hud->selectedElementId, 2);
    for (float fz : {-0.6f, -0.3f, 0.3f, 0.6f})
        for (float fx : {-0.75f, -0.25f, 0.25f, 0.75f}) {
            if (hud->cost <= 0) break;
            TapWorld(engine::Vector3(centre.x + fx * half.x, 0.f, centre.z + fz * half.z));
        }
    const int placed = gc->botController->teamsInfos[0].botsCount();
    EXPECT_GT(placed, 3);

    Click(hud->startBattleBtn);
    EXPECT_TRUE(gc->isStartBattle);

    // The battle to its end: a victory, its panel and the reward counted up.
    ASSERT_TRUE(Until([&] { return Live("WinPanel") || Live("LostPanel"); }, 240.f)) << "the battle ends";
    ASSERT_TRUE(Live("WinPanel")) << placed << " units placed";
    Seconds(1.5f);
    WinPanel* win = Panel<WinPanel>();
    ASSERT_NE(win, nullptr);
    EXPECT_NE(TextOf(win->rewardText), "0") << "the reward counted up";
    EXPECT_EQ(brawn().Levels(), 2) << "the win opens level 2";

    // Next: level 2 through the loading scene, one more stamina point.
    Click(win->nextBtn);
    EXPECT_EQ(brawn().Brawns(), 8);
    ASSERT_TRUE(Until([&] { return Scene() == "LoadScene"; }, 1.f));
    ASSERT_TRUE(Until([&] { return Scene() == "GameScene"; }, 3.f));
    EXPECT_EQ(pd->selectedBattleId, 1) << "level 2 is mission 1";
    EXPECT_FALSE(Live("WinPanel"));
    Seconds(0.6f);

    // Escape, the phone's back key, pauses the battle; pressed again it resumes it.
    hud = Panel<GamePanel>();
    ASSERT_NE(hud, nullptr);
    const auto backKey = [&] {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        Frames(1);
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        Frames(1);
    };
    backKey();
    ASSERT_TRUE(Shown("PausePanel")) << "the back key pauses, it does not quit";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    Seconds(0.6f);
    backKey();
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    Seconds(0.6f);

    // Pause, then home.
    Click(hud->pauseBtn);
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    Click(Panel<PausePanel>()->homeBtn);
    ASSERT_TRUE(Until([&] { return Scene() == "MenuScene"; }, 3.f));
    Frames(3);
    EXPECT_FALSE(Live("GamePanel"));
    EXPECT_FALSE(Live("PausePanel"));

    // A relaunch on the same data keeps the consent and the stamina.
    Relaunch();
    Load(StartScene::kName);
    ASSERT_TRUE(Until([&] { return Scene() == "MenuScene"; }, 2.f)) << "no consent the second time";
    EXPECT_EQ(engine::Settings::GetString(TarnPrivacyPolicy::kConsentKey), "Agreed");
    EXPECT_EQ(brawn().Brawns(), 8);
    // Level 2 is open in the level list after the relaunch.
    EXPECT_EQ(brawn().Levels(), 2);
    ASSERT_TRUE(Until([&] { return Panel<MainPanel>() != nullptr; }, 2.f)) << "home";
    Seconds(0.6f);
    // The starter pack, not taken, is offered again on top; the player closes it.
    ASSERT_TRUE(Shown("PackPanel"));
    Click(Panel<PackPanel>()->closeBtn);
    Seconds(0.6f);
    Click(Panel<MainPanel>()->playModeOneBtn);
    Seconds(0.4f);
    Click(Panel<SelectSoldierPanel>()->silderOneBtn);
    Seconds(0.4f);
    Click(Panel<SelectPanel>()->playBtn);
    Seconds(0.4f);
    levels = Panel<LevelPanel>();
    ASSERT_NE(levels, nullptr);
    Click(levels->levelButtons[1].get()->GetComponent<engine::Button>());
    EXPECT_EQ(Scene(), "LoadScene") << "level 2 opens a battle";
    ASSERT_TRUE(Until([&] { return Scene() == "GameScene"; }, 3.f));
    EXPECT_EQ(pd->selectedBattleId, 1);
}

}  // namespace
}  // namespace toyfront::test
