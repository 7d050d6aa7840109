#pragma once
// The battle HUD: the one panel of the battle scene. It shows the remaining placement points,
// the name of the side being placed, the list of unit cards the player picks the unit type to
// place from, the start button, the arrows that switch the listed side (sandbox only), the pause
// button and the bar of the two teams' share of the total health.
//
// The battle controller, the army spawner, the camera director and the placement by touch reach
// it through the registry (UIManager::GetPanel<GamePanel>, behind BattleLinks::hud, see
// GameScene); it calls the battle controller to start the battle.
//
// Campaign: the list opens when the opening camera move ends; each placed unit lowers cost; the
// start button shows once team 0 has a ground unit and starts the battle, which closes the list
// and resets cost. Sandbox: the list is open from the set-up; the start button shows once the
// side being placed has a ground unit and moves to the next side (the last side's press starts
// the battle); the arrows switch the listed side at any time.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace toyfront {

class Country;
class GameScene;
class SoldierEnitty;

class GamePanel final : public BasePanel {
public:
    engine::Ref<engine::Button> pauseBtn;
    // Starts the battle (campaign) or confirms the side being placed (sandbox).
    engine::Ref<engine::Button> startBattleBtn;
    // Switch the listed side (sandbox only); the template binds them to OnArrowButtonClick.
    engine::Ref<engine::Button> prevBtn;
    engine::Ref<engine::Button> nextBtn;
    // 0..1: team 0's share of both teams' health.
    engine::Ref<engine::Slider> allHealthSlider;
    engine::Ref<engine::Text> pointsCount;
    engine::Ref<engine::Text> countryNameText;
    // The unit cards in order: card i shows unit type i of the listed side.
    std::vector<engine::Ref<SoldierEnitty>> elements;
    // The container of the unit list.
    engine::Ref<engine::GameObject> selectSoldierView;
    // Card colours for unit types within and beyond the side's budget.
    engine::Color interactableColor = engine::Color::white();
    engine::Color notInteractableColor = engine::Color(0.45f, 0.45f, 0.45f, 1);
    // The picked unit type; -1 = none.
    int selectedElementId = -1;
    // Remaining placement points of the side being placed; the army spawner lowers it.
    int cost = 0;
    // The scene's start-up component, found when the panel starts (null when absent).
    engine::Ref<GameScene> gameScene;
    // The listed side, set by UpdateInfo (null before it).
    const Country* tempC = nullptr;

    // Replaces what the pause button opens (tests); unset, it opens the pause panel.
    static inline std::function<void()> showPausePanel;

    // Wires the buttons, takes the budget, finds the scene's start-up component and, in a
    // campaign battle, closes the list until the camera director opens it.
    void Init() override;
    // Plain activation, without the entrance animation.
    void ShowPanel() override;
    // Deactivates at once, then the default exit (which destroys the panel after it).
    void HidePanel(std::function<void()> cellBack) override;

    // Opens the unit list (and the camera joystick).
    void ShowSelectSoldier();
    // Closes the unit list, gives a fresh budget for the next side and hides the start button.
    void HideSelectSoldier();
    // Refreshes the points, the side's name, every card and the start button and arrows.
    void UpdateInfo();
    // Team 0's share of both clamped totals (negative totals count as 0); an even bar when both
    // are 0.
    void SetHealthSliderValue(float healthTeam0, float healthTeam1);
    // A unit type is picked, it belongs to the listed side and the remaining points cover it.
    bool CheckIsHaveMoneyToSeletItem() const;
    // The battle controller's StartBattle (campaign) or GoToNextSandboxPoint (sandbox).
    void OnStartBattleClick();
    // turn -1 or +1: the previous or next side, wrapping round.
    void OnArrowButtonClick(int turn);
    // With the language Chinese, the Chinese name of a unit type, parameter label or side name
    // (content/lang/units.json); any other name, and every name in English, unchanged.
    static std::string LanguageEnToCh(std::string_view name);

    // A float as the cards write it: the shortest digits that read back as the same value, never
    // in exponent form ("80", "1.4", "0.35").
    static std::string FloatText(float value);

    // The template "UI/GamePanel".
    static void BuildTemplate(engine::GameObject& root);
    // Cards in the template.
    static constexpr int kCardCount = 10;
    static constexpr const char* kNameFile = "units.json";
};

}  // namespace toyfront
