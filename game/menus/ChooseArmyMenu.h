#pragma once
// The army choice of a classic battle: the unit types of the side being placed with their points
// cost and their parameter values at the player's upgrade levels, the points left to place with,
// the start button (shown once the placing team holds a ground unit) and, in a sandbox battle,
// the arrows that switch the side whose units are listed. The type picked here is what a tap on
// the spawn zone places (see ChooseArmyHud, which hands it to the battle).
//
// pointsCount is the budget of the side being placed: the full pointsToBots when the menu opens,
// lowered by the army spawner for every unit placed and given back for every unit removed. Types
// the points left cannot pay for are greyed and cannot be picked.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class ChooseArmyUIElement;
class Country;

class ChooseArmyMenu : public engine::Behaviour {
public:
    // Points left for the side being placed.
    int pointsCount = 0;
    engine::Ref<engine::Text> pointsText;
    engine::Ref<engine::Button> StartBattleButton;
    // One per unit type of the side, in the side's order; the last is the side's hero.
    std::vector<engine::Ref<ChooseArmyUIElement>> elements;
    // A hint line the layout owns.
    engine::Ref<engine::GameObject> additiveText;
    // The side switcher: shown in a sandbox battle only.
    engine::Ref<engine::GameObject> chooseCountryPanelGO;
    engine::Ref<engine::Text> countryNameText;
    engine::Color interactableColor = engine::Color::white();
    engine::Color notInteractableColor = engine::Color(0.4f, 0.4f, 0.4f, 1);
    // The side listed, set by UpdateInfo (null before it, or when the profile names no side).
    const Country* tempC = nullptr;
    engine::Color selectedColor = engine::Color(1, 0.82f, 0.2f, 1);
    engine::Color unSelectedColor = engine::Color::white();
    // The picked unit type; -1 = none.
    int selectedElementId = -1;

    // Gives every element this menu and its index.
    void SetStartInfo();
    // Refreshes the points, the side's name, every element and the start button.
    void UpdateInfo();
    // Picks unit type id: its frame takes selectedColor, every other pickable one unSelectedColor.
    void SelectElement(int id);
    // A unit type is picked, the listed side has it and the points left pay for it.
    bool CheckIsHaveMoneyToSeletItem() const;
    // turn -1 or +1: the previous or next side, wrapping round.
    void OnArrowButtonClick(int turn);
    // With the language Chinese, the Chinese name of a unit type, parameter label or side name;
    // any other name, and every name in English, unchanged.
    static std::string LanguageEnToCh(std::string_view name);

    // The team whose units are being placed: 0 in a campaign battle, the open sandbox point else.
    static int PlacingTeam();

    void Start() override;
    void OnEnable() override;
};

}  // namespace toyfront
