#pragma once
// One parameter row of a unit type in the upgrades menu: the name and current value every
// parameter element shows, and the change of the next level, its price and the buy button.
#include "engine/core/Ref.h"
#include "game/menus/ParamUIElement.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace toyfront {

class UpgradesParamUIElement : public ParamUIElement {
public:
    engine::Ref<engine::Text> incrementValueParamText;
    engine::Ref<engine::Button> buyUpgradeButton;
    engine::Ref<engine::Text> upgradeCostText;

    void Start() override;
};

}  // namespace toyfront
