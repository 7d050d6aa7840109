#pragma once
// One entry of the mission-name table: a campaign mission's English name and its Chinese name.
#include <string>

namespace toyfront {

struct MissionFanyiData {
    std::string enName;
    std::string chName;
    bool operator==(const MissionFanyiData&) const = default;
};

}  // namespace toyfront
