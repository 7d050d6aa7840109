#include "game/achievements/WinWithMoreThan100PTS.h"

#include "game/achievements/AchievementEvents.h"

namespace toyfront {

WinWithMoreThan100PTS::~WinWithMoreThan100PTS() {
    // The side records outlive a list that is replaced (a new profile in tests): leave no
    // listener that points here.
    for (auto& hook : _winHooks) hook.Detach(AchievementEvents::AddWinCount(countryId));
}

void WinWithMoreThan100PTS::Listen() {
    _battleHook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::WinWithSaved100PTS()) _battleHook.Attach(*e, [this] { AddWinCount(); });
}

void WinWithMoreThan100PTS::AddWinCount() {
    engine::Event<int>* wins = AchievementEvents::AddWinCount(countryId);
    if (!wins) return;
    _winHooks.emplace_back().Attach(*wins, [this](int v) { AddValue(v); });
}

void WinWithMoreThan100PTS::Unlisten() {
    if (!_winHooks.empty()) {
        _winHooks.back().Detach(AchievementEvents::AddWinCount(countryId));
        if (!_winHooks.back().attached()) _winHooks.pop_back();
    }
    _battleHook.Detach(AchievementEvents::WinWithSaved100PTS());
}

void WinWithMoreThan100PTS::AddValue(int curWinsCount) {
    Count(curWinsCount >= winsCount);
}

}  // namespace toyfront
