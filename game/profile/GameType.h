#pragma once
// Mode of the battle being set up or fought: a campaign mission (the name is kept as the save
// format and the menus know it) or a sandbox battle in which the player places both sides.
#include <cstdint>

namespace toyfront {

enum class GameType : std::int32_t { Deafult = 0, Sandbox = 1 };

}  // namespace toyfront
