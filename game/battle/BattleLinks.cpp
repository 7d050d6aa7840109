/*
 * Gives the six slot pointers their storage and a null start, so callers must test a slot before
 * using it.
 */
#include "game/battle/BattleLinks.h"

namespace toyfront {

BattleLinks::Sound* BattleLinks::sound = nullptr;
BattleLinks::Cameras* BattleLinks::cameras = nullptr;
BattleLinks::Hud* BattleLinks::hud = nullptr;
BattleLinks::Menus* BattleLinks::menus = nullptr;
BattleLinks::Placement* BattleLinks::placement = nullptr;
BattleLinks::RatePrompt* BattleLinks::ratePrompt = nullptr;

}  // namespace toyfront
