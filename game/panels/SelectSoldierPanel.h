#pragma once
// Pick one of the three sides: each side button sets the player's side and the enemy side
// (0 against 1, 1 against 2, 2 against 0) and opens the play-or-level-up choice (SelectPanel).
#include <array>
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class SelectSoldierPanel final : public BasePanel {
public:
    // Player side and enemy side of each side button, in button order.
    static constexpr std::array<std::array<int, 2>, 3> kSidePairs{{{0, 1}, {1, 2}, {2, 0}}};

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> silderOneBtn, silderTwoBtn, silderThreeBtn;

    void Init() override;
    // The default animations, then the host's level-choice advert.
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
