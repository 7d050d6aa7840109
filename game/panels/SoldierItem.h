#pragma once
// One unit card of the soldier level list: the unit's picture, name, armour, damage and reload
// figures and the price of its next level. Card i shows unit type i of the side; its level-up
// button asks the live SoldierLevelPanel to buy that level.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class SoldierItem final : public engine::Behaviour {
public:
    int id = 0;
    engine::Ref<engine::Image> avatarIcon;
    engine::Ref<engine::Text> nameText, hpText, fillText, damageText, costText;
    engine::Ref<engine::Button> levelUpBtn;

    void Start() override;
};

}  // namespace toyfront
