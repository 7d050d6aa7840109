#pragma once
// One side in the side choice: a tap makes it the player's side with its default enemy and opens
// the enemy-or-upgrades menu.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class ChooseSideUIElement : public engine::Behaviour {
public:
    int id = 0;  // side index
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Text> nameText;

    void OnTap();
    void SetEnemyCountry();
    // The enemy a side fights first: 1, 2, 1 for sides 0, 1, 2; -1 (keep the enemy) otherwise.
    static int DefaultEnemy(int side);

    void Start() override;
};

}  // namespace toyfront
