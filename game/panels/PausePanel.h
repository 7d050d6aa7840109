#pragma once
// The pause panel, opened by the battle HUD's pause button: the battle stands still (time scale
// 0) while it is shown; it resumes, restarts the battle or goes home.
//
// Restart without stamina opens the stamina pop-up over the pause panel; the time scale is set
// back to 1 before the stamina is checked, so the battle then runs on behind both pop-ups.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class PausePanel final : public BasePanel {
public:
    engine::Ref<engine::Button> restartBtn;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> resumeBtn;

    void Init() override;
    // The entrance (unscaled clock), time scale 0, the host's pause advert.
    void ShowPanel() override;
    // The exit, time scale 1, the host's in-game advert.
    void HidePanel(std::function<void()> cellBack) override;

    // Hides the panel through the registry, which resumes the battle.
    static void Resume();
    // Time scale 1, one stamina point, "LoadScene" with the same mode and level.
    static void Restart();
    // Time scale 1, "LoadHomeScene".
    static void Home();

    // The template "UI/PausePanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
