/*
 * Listens to coin changes while the goal is open and tests the profile's running total, not the
 * single change.
 */
#include "game/achievements/CountOfEarnedMoneyAchievement.h"

#include "game/achievements/AchievementEvents.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void CountOfEarnedMoneyAchievement::Listen() {
    _hook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::AddMoney()) _hook.Attach(*e, [this] { AddValue(); });
}

void CountOfEarnedMoneyAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::AddMoney());
}

void CountOfEarnedMoneyAchievement::AddValue() {
    PlayerData* pd = PlayerData::instance;
    // The bound is inclusive: with moneyCount 500, a total of 499 passes false and 500 passes
    // true.
    Count(pd && moneyCount <= static_cast<float>(pd->earnedGoldForAchievement));
}

}  // namespace toyfront
