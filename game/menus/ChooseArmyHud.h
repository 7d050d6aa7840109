#pragma once
// Hands a classic battle's unit choice to the army choice menu: while it lives it is the battle's
// HUD link (BattleLinks::hud), so the pick, the points left and the opening and closing of the
// list the battle asks for are the menu's. The health bar and the note on a refused tap stay
// with the panel HUD, whose link it forwards those to; the panel HUD's own points, side name,
// unit strip, start button and arrows are kept hidden, since the menu shows them.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/BattleLinks.h"

namespace toyfront {

class ChooseArmyMenu;
class GameScene;

class ChooseArmyHud : public engine::Behaviour, public BattleLinks::Hud {
public:
    engine::Ref<ChooseArmyMenu> menu;

    void ShowSelectSoldier() override;
    // Closes the list and gives the next side a fresh budget.
    void HideSelectSoldier() override;
    void UpdateInfo() override;
    void SetHealthSliderValue(float healthTeam0, float healthTeam1) override;
    int selectedElementId() const override;
    void setSelectedElementId(int value) override;
    int cost() const override;
    void setCost(int value) override;
    bool CheckIsHaveMoneyToSeletItem() const override;
    void ShowRefusal(Refusal why, const engine::Vector2& screenPoint) override;

    // Takes the slot, keeping the link it replaces for what it forwards.
    void Awake() override;
    void Start() override;
    // Keeps the panel HUD's placement widgets hidden: that panel wires and shows them in its own
    // first frame, which comes after this one's, and refreshes them when it likes.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Hides the panel HUD's widgets that the menu stands in for (when that panel is live).
    void HidePanelPlacement();

    BattleLinks::Hud* _previous = nullptr;
    // The owner of _previous when that is the scene's start-up link: forwarding and handing the
    // slot back stop once it is gone.
    engine::Ref<GameScene> _previousOwner;
};

}  // namespace toyfront
