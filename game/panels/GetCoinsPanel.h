#pragma once
// The coin pop-up: 1000 coins for watching a rewarded video. Opened when a purchase lacks coins
// and from the home panel.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class GetCoinsPanel final : public BasePanel {
public:
    static constexpr int kVideoReward = 1000;
    // The reward tag of the video request.
    static constexpr const char* kVideoTag = "Coins";

    // Close, and watch a video for coins.
    engine::Ref<engine::Button> noBtn;
    engine::Ref<engine::Button> freeBtn;

    void Init() override;
    // The entrance, then the host's common advert.
    void ShowPanel() override;
    // The exit, then the host's home advert.
    void HidePanel(std::function<void()> cellBack) override;
    // Asks the host for the video; watched to the end it pays kVideoReward coins and closes the
    // pop-up, otherwise the pop-up stays for another try. Either way a notice says so.
    void GetCoins();

    // The template "UI/GetCoinsPanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
