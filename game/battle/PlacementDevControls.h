#pragma once
// Developer keys of the battle scene: the number keys pick the unit type to place (1 to 9 are
// types 0 to 8, 0 is type 9, on the main row or the keypad) and Space confirms the open zone,
// which starts a campaign battle or moves a sandbox battle on to the next team, once that team
// has a ground unit (as the HUD's start button does). Taps on the zone then place the picked type.
//
// While no battle HUD is linked it stands in for one: it keeps the pick and the remaining points
// (a fresh budget of pointsToBots for each team) and writes them to the log. With a HUD linked the
// keys pick on the HUD.
#include "engine/core/Behaviour.h"
#include "game/battle/BattleLinks.h"

namespace toyfront {

class PlacementDevControls : public engine::Behaviour, public BattleLinks::Hud {
public:
    // The unit type a number key picks: 1 to 9 give 0 to 8, 0 gives 9.
    static int TypeForKey(int digit) { return digit == 0 ? 9 : digit - 1; }

    // Standing in for the HUD (only while BattleLinks::hud is this).
    int selectedElementId() const override { return _picked; }
    void setSelectedElementId(int value) override { _picked = value; }
    int cost() const override { return _cost; }
    void setCost(int value) override { _cost = value; }
    // A type is picked and the points left pay for it.
    bool CheckIsHaveMoneyToSeletItem() const override;
    void UpdateInfo() override;
    void HideSelectSoldier() override;

    // What the keys do, also for scripted use. A type the placing side does not have is refused
    // with a log line and leaves the pick as it was.
    void Pick(int unitType);
    // False, doing nothing, while the battle runs or the placing team has no ground unit yet.
    bool ConfirmZone();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    int _picked = -1;
    int _cost = 0;
};

}  // namespace toyfront
