#pragma once
// The battle map (menu 2): the player's side against the two other sides, each with the
// progress of the campaign against it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class BattleMapUIElement;

class BattleMapMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Image> mainCountry;
    std::vector<engine::Ref<BattleMapUIElement>> elements;
    engine::Ref<engine::Text> side1;
    engine::Ref<engine::Text> side2;
    engine::Ref<engine::Text> mainCountryText;

    // The group of battles (page of the level choice) that holds the next open mission against
    // enemy, for the selected side.
    static int NextGroup(int enemy);

    void UpdateInfo();
    void OnEnable() override { UpdateInfo(); }
};

}  // namespace toyfront
