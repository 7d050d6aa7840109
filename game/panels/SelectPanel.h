#pragma once
// After the side: play (the level list) or level up the side's soldiers. The side panel stays
// open below; closing comes back to it.
#include <functional>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class SelectPanel final : public BasePanel {
public:
    engine::Ref<engine::Button> closeBtn, playBtn, levelUpBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
