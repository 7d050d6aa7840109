#pragma once
// How the game executable starts straight into a battle: the content, the unit templates and
// the battle scene registered in the runtime, toys drawn, the playable scene, and the battle
// chosen in the profile before "GameScene" loads.
#include <string>

#include "game/scenes/BattleChoice.h"

namespace toyfront {

class BattleStart {
public:
    // In the current runtime: loads the content (first call only) from contentDir (see
    // GameContent::FindDirectory), registers the templates and the battle scene and turns on the
    // drawing of toys. False with a one-line error.
    static bool Register(const std::string& contentDir, std::string& error);
    // After Register: false with a one-line error for a choice the content cannot serve.
    static bool Check(const BattleChoice& choice, std::string& error);
    // With the settings store in use: creates the profile store and writes the choice into it.
    // False with a one-line error for a choice the content cannot serve.
    static bool Choose(const BattleChoice& choice, std::string& error);
};

}  // namespace toyfront
