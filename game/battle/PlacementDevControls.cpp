/*
 * Turns key presses into calls on whichever Hud BattleLinks::hud points to, and fills that slot
 * itself when it is free at Awake. Update leads to Pick, which stores the chosen type, and to
 * ConfirmZone, which hands over to BattleRecorder once the placing team has a ground unit. The
 * remaining points start from PlayerData::pointsToBots and are refilled by HideSelectSoldier.
 */
#include "game/battle/PlacementDevControls.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleRecorder.h"

namespace toyfront {

using engine::KeyCode;

namespace {
// The comparison converts self to its Hud base first, so it holds although Hud is the second base
// class.
bool Standing(const PlacementDevControls* self) {
    return BattleLinks::hud == self;
}
}  // namespace

void PlacementDevControls::Awake() {
    if (PlayerData* pd = PlayerData::instance) _cost = pd->pointsToBots;
    if (!BattleLinks::hud) BattleLinks::hud = this;
}

// Only its own link is cleared: another HUD in the slot stays linked, and no pointer to this
// destroyed object remains there.
void PlacementDevControls::OnDestroy() {
    if (Standing(this)) BattleLinks::hud = nullptr;
}

void PlacementDevControls::Update() {
    // One look at the keyboard on the frames without a key press (nearly all of them) instead of
    // twenty-one.
    if (!engine::Input::anyKeyDown()) return;
    // Relies on each key row having consecutive codes. Digits pressed in the same frame are
    // handled in ascending order: 0 and 3 call Pick(9), then Pick(2), which has the last word if
    // that type exists.
    for (int digit = 0; digit <= 9; ++digit) {
        if (engine::Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit)) ||
            engine::Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + digit)))
            Pick(TypeForKey(digit));
    }
    if (engine::Input::GetKeyDown(KeyCode::Space)) ConfirmZone();
}

void PlacementDevControls::Pick(int unitType) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || pd->selectedCountry < 0 || pd->selectedCountry >= static_cast<int>(pd->countrys.size()))
        return;
    const auto& vehicles = pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].possibleVehicles;
    if (unitType < 0 || unitType >= static_cast<int>(vehicles.size())) {
        engine::Log::Warning("Side ", pd->selectedCountry, " has no unit type ", unitType);
        return;
    }
    // With the slot empty the pick goes into this object's own fields.
    BattleLinks::Hud* hud = BattleLinks::hud ? BattleLinks::hud : this;
    hud->setSelectedElementId(unitType);
    const VehicleInfo& v = vehicles[static_cast<std::size_t>(unitType)];
    engine::Log::Info("Picked unit type ", unitType, " ", v.name, " (", v.pointsCost, " PTS), ", hud->cost(),
                      " PTS left");
}

bool PlacementDevControls::ConfirmZone() {
    GameController* gc = GameController::instance;
    PlayerData* pd = PlayerData::instance;
    if (!gc || !pd || !gc->botController || gc->isStartBattle) return false;
    const bool sandbox = pd->gameType == GameType::Sandbox;
    // Outside the sandbox entry 0 of teamsInfos is checked; inside it curSandboxPoint chooses the
    // entry, so the range test below must come before the indexing.
    const int team = sandbox ? gc->curSandboxPoint : 0;
    const auto& teams = gc->botController->teamsInfos;
    if (team < 0 || team >= static_cast<int>(teams.size()) ||
        teams[static_cast<std::size_t>(team)].botsTanks.empty()) {
        engine::Log::Info("Place a ground unit before starting");
        return false;
    }
    if (sandbox)
        BattleRecorder::SandboxStep();
    else
        BattleRecorder::Start();
    return true;
}

bool PlacementDevControls::CheckIsHaveMoneyToSeletItem() const {
    PlayerData* pd = PlayerData::instance;
    if (!pd || _picked < 0 || pd->selectedCountry < 0 ||
        pd->selectedCountry >= static_cast<int>(pd->countrys.size()))
        return false;
    const auto& vehicles = pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].possibleVehicles;
    // Exactly enough is enough: 100 points left pay for a type that costs 100.
    return _picked < static_cast<int>(vehicles.size()) &&
           _cost >= vehicles[static_cast<std::size_t>(_picked)].pointsCost;
}

void PlacementDevControls::UpdateInfo() {
    if (Standing(this)) engine::Log::Debug(_cost, " PTS left");
}

void PlacementDevControls::HideSelectSoldier() {
    // The next team places on a fresh budget.
    if (PlayerData* pd = PlayerData::instance) _cost = pd->pointsToBots;
}

}  // namespace toyfront
