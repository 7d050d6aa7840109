#pragma once
// One parameter row of a unit type in the upgrades menu: name, current value, the change of the
// next level, its price and the buy button.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace toyfront {

class UpgradesParamUIElement : public engine::Behaviour {
public:
    int id = 0;        // parameter index
    int parentId = 0;  // unit type index
    engine::Ref<engine::Text> paramNameText;
    engine::Ref<engine::Text> curValueParamText;
    engine::Ref<engine::Text> incrementValueParamText;
    engine::Ref<engine::Button> buyUpgradeButton;
    engine::Ref<engine::Text> upgradeCostText;

    void Start() override;
};

}  // namespace toyfront
