#pragma once
// Menu 1: the way on to the battle map or to the upgrades of the chosen side.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace toyfront {

class ChooseEnemyOrUpgradesMenu : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> worldAtWarSprite;
    engine::Ref<engine::Image> upgradesButtonImage;
    engine::Ref<engine::Image> battleMapButtonImage;
    // The chosen side's name over the two buttons.
    engine::Ref<engine::Text> sideNameText;

    void UpdateInfo();
    void OnEnable() override { UpdateInfo(); }
};

}  // namespace toyfront
