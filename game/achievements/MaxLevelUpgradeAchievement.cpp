/*
 * Hooks the max-upgrade event while the achievement is open and passes Count whether the reported
 * index equals paramId, so with paramId 2 an event carrying 3 passes false.
 */
#include "game/achievements/MaxLevelUpgradeAchievement.h"

#include "game/achievements/AchievementEvents.h"

namespace toyfront {

void MaxLevelUpgradeAchievement::Listen() {
    _hook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::MaxUpgradeLevel()) _hook.Attach(*e, [this](int v) { AddValue(v); });
}

void MaxLevelUpgradeAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::MaxUpgradeLevel());
}

void MaxLevelUpgradeAchievement::AddValue(int paramIndex) {
    Count(paramIndex == paramId);
}

}  // namespace toyfront
