#pragma once
// One campaign mission of a side; its id is its index in the side's `levelsInfos`.
#include <string>

namespace toyfront {

struct LevelInfo {
    std::string name;
    int selectedLocationId = 0;
    int selectedBattleFieldId = 0;
};

}  // namespace toyfront
