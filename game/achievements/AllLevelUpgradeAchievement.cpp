/*
 * Attaches to the upgrade check while the goal is open and judges each reported minimum level.
 */
#include "game/achievements/AllLevelUpgradeAchievement.h"

#include "game/achievements/AchievementEvents.h"

namespace toyfront {

void AllLevelUpgradeAchievement::Listen() {
    _hook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::UpgradeCheckMinLevel()) _hook.Attach(*e, [this](int v) { AddValue(v); });
}

void AllLevelUpgradeAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::UpgradeCheckMinLevel());
}

void AllLevelUpgradeAchievement::AddValue(int curMinLevel) {
    // With targetLevel 3, a minimum of 2 passes false to Count and 3 passes true.
    Count(curMinLevel >= targetLevel);
}

}  // namespace toyfront
