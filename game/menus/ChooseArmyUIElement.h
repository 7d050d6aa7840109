#pragma once
// One unit type in the army choice of a classic battle: its name, portrait, points cost and the
// value of each parameter at the player's upgrade levels. A tap picks it as the type the next
// tap on the spawn zone places.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class ChooseArmyMenu;
class ParamUIElement;

class ChooseArmyUIElement : public engine::Behaviour {
public:
    engine::Ref<ChooseArmyMenu> chooseArmyMenu;
    int id = 0;  // unit type index
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> avatarImage;
    // One per upgrade parameter, in parameter order.
    std::vector<engine::Ref<ParamUIElement>> paramUIElements;
    engine::Ref<engine::Button> selectButton;
    // The frame: its colour says affordable, unaffordable, picked or not picked.
    engine::Ref<engine::Image> selectImage;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Image> elementPanelImage;
    // Not tapped yet.
    bool flag = true;

    // Numbers the parameter rows and wires the tap.
    void Start() override;
    // What a tap does: picks this type on the menu, plays the tap sound.
    void OnTap();
};

}  // namespace toyfront
