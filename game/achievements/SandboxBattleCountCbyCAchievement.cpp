/*
 * Listens for sandbox battle starts while the achievement is open and passes Count whether the
 * number sent has reached battleCount: with 3, a 2 gives false, a 3 true.
 */
#include "game/achievements/SandboxBattleCountCbyCAchievement.h"

#include "game/achievements/AchievementEvents.h"

namespace toyfront {

void SandboxBattleCountCbyCAchievement::Listen() {
    _hook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::SanboxBattleStart()) _hook.Attach(*e, [this](int v) { AddValue(v); });
}

void SandboxBattleCountCbyCAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::SanboxBattleStart());
}

void SandboxBattleCountCbyCAchievement::AddValue(int bc) {
    Count(bc >= battleCount);
}

}  // namespace toyfront
