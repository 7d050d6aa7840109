#pragma once
// The in-battle menu controller: switches between the in-battle menu and the pause, sets the time
// scale for the pause and for the end of a battle, opens the victory and defeat panels of the
// panel layer, advances the campaign progress after a victory, counts the reward figure up,
// doubles the reward for a rewarded video, shows the camera joystick and leaves the battle.
//
// The battle reaches it through BattleLinks::menus, which it takes in Awake (a slot already taken,
// by a test's recorder, is left alone); the achievement kinds listen to OnAllBattlesWin. Its
// button handlers are bound to the battle scene's buttons.
//
// Time scale by state: in battle 1, paused 0, from the result on 0.5 (the battle goes on in slow
// motion behind the result panel); leaving through LoadScene resets it to 1.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleLinks.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace toyfront {

class GameMenuController final : public engine::Behaviour, public BattleLinks::Menus {
public:
    static GameMenuController* instance;

    // The classic scenes LoadScene and the menu button lead through.
    static constexpr const char* kLoadingScene = "loading";
    static constexpr const char* kMenuScene = "menu";
    static constexpr const char* kGameScene = "game";
    // The reward tag of the doubling video.
    static constexpr const char* kX2VideoTag = "X2Reward";
    // Seconds of game time the reward figure takes to count to a new value.
    static constexpr float kRewardCountSeconds = 0.5f;

    // The on-screen joystick that pans the camera.
    engine::Ref<engine::GameObject> cameraControlJoystickGO;
    // Index 0 the in-battle menu, index 1 the pause menu.
    std::vector<engine::Ref<engine::GameObject>> menus;
    // Every label that shows the reward figure.
    std::vector<engine::Ref<engine::Text>> rewardTexts;
    // The buttons that offer to double the reward.
    std::vector<engine::Ref<engine::GameObject>> x2ButtonGOs;
    // The winner line of a sandbox battle and the two side captions.
    engine::Ref<engine::Text> winSideText;
    engine::Ref<engine::Text> leftSideText;
    engine::Ref<engine::Text> rightSideText;
    // The two team markers of the in-battle menu, and one marker picture per side.
    engine::Ref<engine::Image> team1;
    engine::Ref<engine::Image> team2;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // Period of the check loop after a defeat, seconds of game time.
    float checkDelay = 0.5f;
    engine::CoroutineHandle checkLoop;
    // Raised when the last campaign battle is won.
    engine::Event<> OnAllBattlesWin;
    // The reward figure shown now; the count-up writes it.
    int reward = 0;

    // ---- called by the battle --------------------------------------------------------------
    // Time scale 0.5, the victory panel, and the campaign progress when this battle was the
    // newest one (the last campaign battle raises OnAllBattlesWin instead).
    void ShowWinMenu() override;
    // The check loop, time scale 0.5, the defeat panel.
    void ShowLoseMenu() override;
    // Counts the figure from where it is to value over kRewardCountSeconds of game time.
    void SetRewardText(int value) override;
    void SetWinSideText(const std::string& text, bool enable) override;
    void HideGameMenu() override;
    void SetActiveCameraControlJoystick(bool value) override;

    // ---- bound to buttons ------------------------------------------------------------------
    void OnStartBattleClick();
    // Time scale 1 and the in-battle menu.
    void ShowGameMenu();
    // The host's advert, time scale 0 and the pause menu.
    void ShowPauseMenuMenu();
    void OnResumeButtonClick();
    void OnRestartButtonClick();
    void OnMenuButtonClick();
    void OnNextLevelButtonClick();
    // Asks the host for the doubling video; watched to the end it runs AddX2.
    void OnX2ButtonClick();
    // Pays the figure shown once more, counts it up to twice itself and hides the x2 buttons.
    void AddX2();

    // ---- internal, public for the scene's wiring ---------------------------------------------
    void ShowMenu(int id);
    // Vehicle sounds cleared, time scale 1, then "loading", which goes on to name.
    void LoadScene(const std::string& name);
    void SetActiveX2ButtonGOs(bool value);
    engine::Coroutine CheckIncentivized();

    // The panel shown as the result: its reward label and x2 button join the lists above.
    void AdoptResultPanel(engine::Text* rewardLabel, engine::GameObject* x2Button);
    // Moves the camera joystick in from the left edge by the host's safe-area inset (canvas units).
    void ApplySafeSize(int safeSize);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void WriteReward();
    engine::Tween _rewardTween;
    engine::Vector2 _joystickRest;
    bool _joystickRestKnown = false;
    bool _linked = false;
};

}  // namespace toyfront
