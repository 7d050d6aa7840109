#pragma once
// Where each achievement kind finds its event: the owner's shared instance of the moment, or
// null when the owner is not in this scene (profile store: always; classic menu controller's
// upgrades menu: the classic menu scene; battle controller and battle menus: the battle scene).
#include "engine/core/Event.h"

namespace toyfront {

class AchievementEvents {
public:
    static engine::Event<>* AddMoney();
    static engine::Event<>* AddLevel();
    // The win count of side countryId, or null for a side the profile does not have.
    static engine::Event<int>* AddWinCount(int countryId);
    static engine::Event<int>* MaxUpgradeLevel();
    static engine::Event<int>* UpgradeCheckMinLevel();
    static engine::Event<>* AllBattlesWin();
    static engine::Event<int>* SanboxBattleStart();
    static engine::Event<>* OnlyOneTypeOfUnits();
    static engine::Event<>* WinWithSaved100PTS();
};

}  // namespace toyfront
