#pragma once
// What one unit did in its battle: who it was, what it fired and hit, what it took, how far it
// went and how long it lived. A plain record; the battle's ledger (BattleStats) fills it.
#include <string>

#include "game/profile/BotType.h"

namespace toyfront {

struct UnitStats {
    int team = 0;      // team id in the army spawner's rosters
    int side = 0;      // index of the unit's side
    int unitType = 0;  // index of its type among the side's unit types
    BotType kind = BotType::Tank;
    std::string name;  // the unit type's name

    int kills = 0;              // enemies this unit's hits destroyed
    int shots = 0;              // projectiles launched
    int hits = 0;               // hits that reached a living enemy
    double damageDealt = 0.0;   // armour those hits removed
    double damageTaken = 0.0;   // armour this unit lost to enemy hits
    double distance = 0.0;      // world units travelled after the battle start
    double secondsAlive = 0.0;  // game seconds from the battle start to its death (or the end)
    bool alive = true;
};

}  // namespace toyfront
