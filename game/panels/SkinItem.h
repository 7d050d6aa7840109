#pragma once
// One card of the skin shop: not owned (price and buy button), owned (use button) or worn (the
// in-use mark). Its buttons reach the shop through the registry.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class SkinItem final : public engine::Behaviour {
public:
    int id = 0;
    int price = 0;
    int state = 0;  // 0 not owned, 1 owned, 2 worn
    engine::Ref<engine::GameObject> priceObj;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Button> UseBtn;
    engine::Ref<engine::Button> UsedBtn;  // the in-use mark

    void Start() override;
    // Shows the parts of state 0, 1 or 2; any other value changes nothing.
    void UpdateState(int newState);
};

}  // namespace toyfront
