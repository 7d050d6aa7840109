#pragma once
// Weapon sound class of a unit type. It picks the shot sound and also serves as the unit's kind
// in the single-kind victory test.
#include <cstdint>

namespace toyfront {

enum class TypeForSound : std::int32_t {
    Pistol = 0,
    PP = 1,
    Rifle = 2,
    Auto = 3,
    Deagle = 4,
    Grenade = 5,
    FTH = 6,
    Hammer = 7,
    Rocket = 8,
    Shotgun = 9,
    Sniper = 10,
    Minigun = 11,
};

}  // namespace toyfront
