#pragma once
// One unit type in the upgrades menu: its name, card picture and one row per parameter.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class UpgradesParamUIElement;

class UpgradesUIElement : public engine::Behaviour {
public:
    int id = 0;  // unit type index
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> avatarImage;
    std::vector<engine::Ref<UpgradesParamUIElement>> upgradeParamElements;

    void SetStartInfo();
    void Start() override { SetStartInfo(); }
};

}  // namespace toyfront
