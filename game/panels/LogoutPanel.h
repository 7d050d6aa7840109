#pragma once
// "Log out?" Yes asks the host shell to log the player out of its account.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class LogoutPanel final : public BasePanel {
public:
    engine::Ref<engine::Button> noBtn, yesBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
