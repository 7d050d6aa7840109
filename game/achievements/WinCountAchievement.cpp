/*
 * Keeps one hook per side on the win counts in the player data and calls Count(true) for each
 * assignment that raises one of them above its last seen value.
 */
#include "game/achievements/WinCountAchievement.h"

#include "game/achievements/AchievementEvents.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

WinCountAchievement::~WinCountAchievement() {
    Unlisten();
}

void WinCountAchievement::Listen() {
    PlayerData* pd = PlayerData::instance;
    if (info.completed || !pd) return;
    Unlisten();
    _watches.resize(pd->countrys.size());
    for (std::size_t i = 0; i < _watches.size(); ++i) {
        Watch& w = _watches[i];
        w.lastSeen = pd->countrys[i].winCount();
        w.hook.Attach(pd->countrys[i].OnAddWinCount, [this, i](int value) {
            Watch& watch = _watches[i];
            // lastSeen follows drops as well: from 5, the values 0 and then 1 count once, at the
            // 1, while a repeated 5 counts nothing.
            const bool raised = value > watch.lastSeen;
            watch.lastSeen = value;
            if (raised) AddValue();
        });
    }
}

void WinCountAchievement::Unlisten() {
    for (std::size_t i = 0; i < _watches.size(); ++i)
        _watches[i].hook.Detach(AchievementEvents::AddWinCount(static_cast<int>(i)));
    _watches.clear();
}

void WinCountAchievement::AddValue() {
    Count(true);
}

}  // namespace toyfront
