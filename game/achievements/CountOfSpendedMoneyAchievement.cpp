/*
 * Uses the same coin event as the earned-coins kind but tests the spent total.
 */
#include "game/achievements/CountOfSpendedMoneyAchievement.h"

#include "game/achievements/AchievementEvents.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void CountOfSpendedMoneyAchievement::Listen() {
    _hook.Forget();
    // A completed goal attaches to nothing, and the later Unlisten then does nothing because the
    // hook holds no event.
    if (info.completed) return;
    if (auto* e = AchievementEvents::AddMoney()) _hook.Attach(*e, [this] { AddValue(); });
}

void CountOfSpendedMoneyAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::AddMoney());
}

void CountOfSpendedMoneyAchievement::AddValue() {
    PlayerData* pd = PlayerData::instance;
    Count(pd && pd->spendedGoldForAchievement >= moneyCount);
}

}  // namespace toyfront
