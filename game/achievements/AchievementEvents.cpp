/*
 * Looks the events up afresh on the shared instances at each call and gives null when the owner is
 * absent. The achievement kinds use the same lookup twice: Listen attaches to the result, and
 * Unlisten passes it to the hook, which detaches only if the address is still the one it attached
 * to. Each lookup must therefore return the address of the owner's own event, not of a copy.
 */
#include "game/achievements/AchievementEvents.h"

#include "game/battle/GameController.h"
#include "game/menus/GameMenuController.h"
#include "game/menus/MenuController.h"
#include "game/menus/UpgradesMenu.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

engine::Event<>* AchievementEvents::AddMoney() {
    return PlayerData::instance ? &PlayerData::instance->OnAddMoney : nullptr;
}

engine::Event<>* AchievementEvents::AddLevel() {
    return PlayerData::instance ? &PlayerData::instance->OnAddLevel : nullptr;
}

engine::Event<int>* AchievementEvents::AddWinCount(int countryId) {
    PlayerData* pd = PlayerData::instance;
    // With 3 sides, ids 0 to 2 pass and 3 gives null. A negative id has to stop here, since the
    // cast to size_t below would turn it into a huge index.
    if (!pd || countryId < 0 || countryId >= static_cast<int>(pd->countrys.size())) return nullptr;
    return &pd->countrys[static_cast<std::size_t>(countryId)].OnAddWinCount;
}

engine::Event<int>* AchievementEvents::MaxUpgradeLevel() {
    MenuController* mc = MenuController::instance;
    return mc && mc->upgradesMenu ? &mc->upgradesMenu->OnMaxUpgradeLevel : nullptr;
}

engine::Event<int>* AchievementEvents::UpgradeCheckMinLevel() {
    MenuController* mc = MenuController::instance;
    return mc && mc->upgradesMenu ? &mc->upgradesMenu->OnUpgradeCheckMinLevel : nullptr;
}

engine::Event<>* AchievementEvents::AllBattlesWin() {
    return GameMenuController::instance ? &GameMenuController::instance->OnAllBattlesWin : nullptr;
}

engine::Event<int>* AchievementEvents::SanboxBattleStart() {
    return GameController::instance ? &GameController::instance->OnSanboxBattleStart : nullptr;
}

engine::Event<>* AchievementEvents::OnlyOneTypeOfUnits() {
    return GameController::instance ? &GameController::instance->OnlyOneTypeOfUnits : nullptr;
}

engine::Event<>* AchievementEvents::WinWithSaved100PTS() {
    return GameController::instance ? &GameController::instance->WinWithSaved100PTS : nullptr;
}

}  // namespace toyfront
