/*
 * Hooks the win count of side countryId while the achievement is open and passes Count whether it
 * has reached winsCount: with 3, a 2 gives false, a 3 true.
 */
#include "game/achievements/WinCountAtCountryAchievement.h"

#include "game/achievements/AchievementEvents.h"

namespace toyfront {

void WinCountAtCountryAchievement::Listen() {
    _hook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::AddWinCount(countryId)) _hook.Attach(*e, [this](int v) { AddValue(v); });
}

void WinCountAtCountryAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::AddWinCount(countryId));
}

void WinCountAtCountryAchievement::AddValue(int curWinsCount) {
    Count(curWinsCount >= winsCount);
}

}  // namespace toyfront
