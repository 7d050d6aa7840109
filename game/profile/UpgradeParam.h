#pragma once
// One of the five upgradable unit parameters, in the parameter order of the unit types.
#include <string>

namespace toyfront {

struct UpgradeParam {
    std::string name;
    // Added per level to the defence factor (parameter 1) and the detection radius (parameter 4);
    // shown by the upgrade screens for all five.
    float increment = 0.f;
    // Highest level; also scales the levels of computer-controlled armies along the campaign.
    int stepsCount = 0;
    // Price of the first level; level L costs startCost + upgradeStepCost * L.
    int startCost = 0;
};

}  // namespace toyfront
