#pragma once
// "Leave the game?" The host decides whether the question is asked at all (channels without an
// exit prompt quit at once); yes asks the host to quit.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class ExitPanel final : public BasePanel {
public:
    engine::Ref<engine::Button> noBtn, yesBtn;

    void Init() override;
    void ShowPanel() override;
    // Hides this panel and asks the host to quit.
    static void Exit();

    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
