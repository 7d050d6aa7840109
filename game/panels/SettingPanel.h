#pragma once
// Settings, opened from the home panel: audio on or off (the music pair switches the whole game's
// audio; the sound pair the sound effects alone), the ways to leave the game (exit, logout; both
// confirmed by their own pop-ups) and the customer-service address the host reports.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class SettingPanel final : public BasePanel {
public:
    // The turn-on button of each pair is shown while that audio is off, the turn-off one while on.
    engine::Ref<engine::Button> closeBtn, musicOpenBtn, musicCloseBtn, soundOpenBtn, soundCloseBtn, exitBtn,
        logoutBtn;
    engine::Ref<engine::Text> email;

    void Init() override;
    // The default entrance, the pairs set from the stored audio values, the host's win advert.
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    static float MusicValue();
    static float SoundValue();

    static void BuildTemplate(engine::GameObject& root);

private:
    void ShowPairs();
};

}  // namespace toyfront
