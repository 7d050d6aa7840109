#pragma once
// One unit card of the battle HUD's list: the picture, name, three parameters and price of one
// unit type of the listed side. Pressing it picks that unit type for the placement by touch; the
// pick stays until another card is pressed (placing units does not clear it). The HUD fills the
// texts (GamePanel::UpdateInfo); the card only reports the press.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class SoldierEnitty final : public engine::Behaviour {
public:
    // The card's place in the list (0, 1, 2 ... in order), set by the template: the unit type
    // index it stands for.
    int id = 0;
    engine::Ref<engine::Image> avatarIcon;
    engine::Ref<engine::Text> nameText;
    // Armour, damage per shot and reload time, with the player's upgrades.
    engine::Ref<engine::Text> hpText;
    engine::Ref<engine::Text> fillText;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Button> selectBtn;
    // Its colour marks whether the unit type fits the side's budget.
    engine::Ref<engine::Image> selectImg;
    // Shown while this card is the HUD's pick (optional).
    engine::Ref<engine::GameObject> selectedMark;

    // Wires selectBtn to Pick().
    void Start() override;
    // Keeps selectedMark in step with the HUD's pick.
    void Update() override;
    // What pressing the card does: the HUD's selectedElementId becomes id.
    void Pick();
};

}  // namespace toyfront
