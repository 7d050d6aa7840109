#pragma once
// The stamina pop-up: offers ten stamina points for watching a rewarded video. Opened by the
// stamina button of the home panel and by every "play" button when the stamina has run out.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class BrawnPanel final : public BasePanel {
public:
    static constexpr int kVideoReward = 10;
    // The reward tag of the video request.
    static constexpr const char* kVideoTag = "Brawns";

    // Close, and watch a video for stamina.
    engine::Ref<engine::Button> noBtn;
    engine::Ref<engine::Button> freeBtn;

    void Init() override;
    // The entrance animation, then the host's common advert.
    void ShowPanel() override;
    // The exit animation, then the host's home advert.
    void HidePanel(std::function<void()> cellBack) override;
    // Asks the host for the rewarded video; watched to the end it pays kVideoReward stamina and
    // closes the pop-up, otherwise the pop-up stays for another try. Either way a notice says so.
    void GetBrawn();

    // The template "UI/BrawnPanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
