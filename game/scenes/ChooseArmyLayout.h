#pragma once
// The army choice of a classic battle as the player sees it, along the bottom edge of the battle
// menus' canvas: a scrolling strip of unit cards (portrait, name, the parameter values, the
// points cost) under a row with the side's name (with the side switcher's arrows in a sandbox
// battle), the points left, a hint and the start button. Built hidden: the battle opens it.
namespace engine {
class Transform;
}  // namespace engine

namespace toyfront {

class ChooseArmyMenu;
class GameMenuController;

class ChooseArmyLayout {
public:
    // Cards in the strip: the most unit types a side has.
    static constexpr int kCardCount = 10;
    static constexpr int kParamCount = 5;
    // Builds the menu under canvas and its link to the battle. The start button calls the battle
    // menus' start (menus may be null: it then calls the battle controller directly).
    static ChooseArmyMenu* Build(engine::Transform* canvas, GameMenuController* menus);
};

}  // namespace toyfront
