/*
 * Checks a battle choice against the content and copies it into the player profile. Validate stops
 * at the first broken rule; WriteTo checks nothing, so a choice should be validated before it is
 * written.
 */
#include "game/scenes/BattleChoice.h"

#include "game/profile/GameContent.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

bool BattleChoice::Validate(const GameContent& content, const std::string& prefix, std::string& error) const {
    const int sides = static_cast<int>(content.sides.size());
    if (side < 0 || side >= sides) {
        error = prefix + "side must be from 0 to " + std::to_string(sides - 1);
        return false;
    }
    if (enemy < 0 || enemy >= sides) {
        error = prefix + "enemy must be from 0 to " + std::to_string(sides - 1);
        return false;
    }
    // Outside the campaign mode a side may fight itself.
    if (mode == GameType::Deafult && enemy == side) {
        error = prefix + "enemy must differ from " + prefix + "side in a campaign battle";
        return false;
    }
    if (mission < 0 || mission >= content.allBattlesCount) {
        error = prefix + "mission must be from 0 to " + std::to_string(content.allBattlesCount - 1);
        return false;
    }
    // On success the error text is left as the caller had it.
    return true;
}

void BattleChoice::WriteTo(PlayerData& profile) const {
    profile.gameType = mode;
    profile.selectedCountry = side;
    profile.enemyCountry = enemy;
    profile.selectedBattleId = mission;
}

}  // namespace toyfront
