#pragma once
// One campaign mission of a side; its id is its index in the side's `levelsInfos`.
#include <string>

namespace toyfront {

struct LevelInfo {
    std::string name;
    int selectedLocationId = 0;
    int selectedBattleFieldId = 0;
    // Battle points of the computer army in this mission, the lever the campaign's difficulty is
    // tuned with; 0 leaves it the profile's pointsToBots, the player's own budget.
    int enemyPoints = 0;
};

}  // namespace toyfront
