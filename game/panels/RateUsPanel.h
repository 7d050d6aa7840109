#pragma once
// The dialog of the rate-us prompt (RateUsPrompt): rate now, later or never, in both languages.
#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace toyfront {

class RateUsPanel final : public BasePanel {
public:
    engine::Ref<engine::Button> rateBtn;
    engine::Ref<engine::Button> laterBtn;
    engine::Ref<engine::Button> neverBtn;

    void Init() override;

    // The template "UI/RateUsPanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
