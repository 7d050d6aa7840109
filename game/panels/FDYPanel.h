#pragma once
// The lucky-bag-rain challenge, opened by the host's "Lucky bag rain" event: an intro view, then
// buttons fall across the screen for 20 s (RainAnime). Tapping a random target of 3 to 7 of them
// asks the host for a rewarded video, clears the rain and closes the panel; a watched video pays
// a small prize (LuckyBagReward). The game is frozen while the panel is open.
//
// However the panel closes (target, close button, end of the countdown), the rain goes with it:
// a button left falling would count taps for no panel.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class RainAnime;

class FDYPanel final : public BasePanel {
public:
    static constexpr const char* kVideoTag = "Lucky bag rain";
    static constexpr const char* kTag = "FDY";

    engine::Ref<RainAnime> rainAnime;
    engine::Ref<engine::GameObject> fdItem;  // the intro picture; its first child is animated
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> openBtn;
    engine::Ref<engine::Button> formBtn;
    engine::Ref<engine::GameObject> OpenForm;  // the intro view
    engine::Ref<engine::GameObject> FDYForm;   // the rain view
    int btnNum = 0;
    int btnMax = 5;
    int closeBtnTime = 5;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // A panel destroyed while still holding the freeze gives it back.
    void OnDestroy() override;
    // One tap on a rain button.
    void OnBtnClick();
    // The open challenge, or null (none, or one already leaving).
    static FDYPanel* Live();

    // The template "UI/FDYPanel".
    static void BuildTemplate(engine::GameObject& root);

private:
    void ShowRain();
    bool _requested = false;
    bool _frozen = false;
};

}  // namespace toyfront
