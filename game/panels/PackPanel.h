#pragma once
// The starter pack: 2000 coins and 60 stamina for one rewarded video, once per installation. The
// menu scene opens it above the home panel at every start until it has been taken; the home
// panel's pack button opens it at any time, with the get button hidden once taken.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
}  // namespace engine

namespace toyfront {

class PackPanel final : public BasePanel {
public:
    static constexpr int kCoins = 2000;
    static constexpr int kBrawns = 60;
    static constexpr const char* kVideoTag = "GetPackItem";

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> getPackBtn;
    // The pack's picture, for the notice.
    std::shared_ptr<engine::Sprite> itemSprite;
    std::string SavePackGetState = "KorvessaPackGetState";

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    bool taken() const;

    static void BuildTemplate(engine::GameObject& root);

private:
    void RequestVideo();
    void ShowGetButton();
};

}  // namespace toyfront
