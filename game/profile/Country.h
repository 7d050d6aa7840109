#pragma once
// One playable side: content (name, pictures, unit types, missions) and the progress the profile
// store keeps for it. A side is identified by its index in the profile's `countrys`.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/profile/LevelInfo.h"
#include "game/profile/VehicleInfo.h"

namespace toyfront {

class Country {
public:
    std::string name;
    std::string flagSprite;
    std::string avatarSprite;
    // Per enemy side: the id of the next mission to win (missions 0 .. value are open).
    std::vector<int> complitedMissions;
    std::vector<VehicleInfo> possibleVehicles;
    std::vector<LevelInfo> levelsInfos;
    int spendedMoneyForUpgrades = 0;
    int _winCount = 0;
    // Raised with the new value on every assignment of winCount, also an unchanged one.
    engine::Event<int> OnAddWinCount;
    // Sandbox battles fought against each other side, indexed by that side.
    std::vector<int> SandBoxBattleCount = std::vector<int>(3, 0);
    int battlesCount = 0;

    int winCount() const { return _winCount; }
    void setWinCount(int value) {
        _winCount = value;
        if (OnAddWinCount.HasListeners()) OnAddWinCount.Invoke(value);
    }
};

}  // namespace toyfront
