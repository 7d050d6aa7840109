#pragma once
// One unit type of a side: its card, its template and its five parameters. `upgrades` is player
// progress (the profile store loads and saves it); everything else is content.
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace toyfront {

struct VehicleInfo {
    std::string name;
    std::string avatarSprite;  // resource path of the card picture
    // The object copied to create a unit. Its name begins with the decimal digit of the owning
    // side, which the placement's removal counts by.
    const engine::Template* unitTemplate = nullptr;
    // Base values in the parameter order: armour, defence factor, damage per shot, reload time
    // (seconds), detection radius (world units).
    std::vector<float> startParams = std::vector<float>(5, 0.f);
    // The player's level of each parameter, same order; 0 = not upgraded.
    std::vector<int> upgrades = std::vector<int>(5, 0);
    bool usedDetectedRadius = true;
    int pointsCost = 1;
};

}  // namespace toyfront
