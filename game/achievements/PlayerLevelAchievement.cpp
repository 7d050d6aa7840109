/*
 * Listens for level gains while the achievement is open; the event carries no level, so AddValue
 * reads it from the player data and passes Count false when that is missing.
 */
#include "game/achievements/PlayerLevelAchievement.h"

#include "game/achievements/AchievementEvents.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void PlayerLevelAchievement::Listen() {
    _hook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::AddLevel()) _hook.Attach(*e, [this] { AddValue(); });
}

void PlayerLevelAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::AddLevel());
}

void PlayerLevelAchievement::AddValue() {
    PlayerData* pd = PlayerData::instance;
    Count(pd && pd->playerLevel >= targetLevel);
}

}  // namespace toyfront
