#pragma once
// Which battle to fight: the mode, the player's side, the enemy side and the mission. One check
// of a choice against the content serves everything that starts a battle (the game's command
// line, the battle simulator, the tests), so they refuse the same choices with the same words.
#include <string>

#include "game/profile/GameType.h"

namespace toyfront {

class GameContent;
class PlayerData;

struct BattleChoice {
    GameType mode = GameType::Deafult;
    int side = 0;
    int enemy = 1;
    int mission = 0;
    // Fill both armies by themselves and start once the camera's opening move has ended.
    bool autoPlace = false;

    // Whether the content can serve the choice: both sides exist, they differ in a campaign
    // battle, the mission exists. False with a one-line error that names the fields with
    // `prefix` before them ("--" gives the simulator's option names: "--side must be ...").
    bool Validate(const GameContent& content, const std::string& prefix, std::string& error) const;
    // Puts the choice where the battle scene reads it.
    void WriteTo(PlayerData& profile) const;
};

}  // namespace toyfront
