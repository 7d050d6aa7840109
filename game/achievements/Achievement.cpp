/*
 * Counts matching events towards a goal, recording completion and the pending reward before
 * listeners are told.
 */
#include "game/achievements/Achievement.h"

namespace toyfront {

void Achievement::Count(bool condition) {
    if (info.completed || !condition) return;
    info.value += 1;
    if (info.value >= requireActionCount) {
        info.completed = true;
        info.giveRewardToPlayer = true;
        AchievementCompleted(*this);
    }
}

}  // namespace toyfront
