#include "game/achievements/OnlyOneTypeOfUnits.h"

#include "game/achievements/AchievementEvents.h"

namespace toyfront {

OnlyOneTypeOfUnits::~OnlyOneTypeOfUnits() {
    // The side records outlive a list that is replaced (a new profile in tests): leave no
    // listener that points here.
    for (auto& hook : _winHooks) hook.Detach(AchievementEvents::AddWinCount(countryId));
}

void OnlyOneTypeOfUnits::Listen() {
    _battleHook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::OnlyOneTypeOfUnits()) _battleHook.Attach(*e, [this] { AddWinCount(); });
}

void OnlyOneTypeOfUnits::AddWinCount() {
    engine::Event<int>* wins = AchievementEvents::AddWinCount(countryId);
    if (!wins) return;
    _winHooks.emplace_back().Attach(*wins, [this](int v) { AddValue(v); });
}

void OnlyOneTypeOfUnits::Unlisten() {
    if (!_winHooks.empty()) {
        _winHooks.back().Detach(AchievementEvents::AddWinCount(countryId));
        if (!_winHooks.back().attached()) _winHooks.pop_back();
    }
    _battleHook.Detach(AchievementEvents::OnlyOneTypeOfUnits());
}

void OnlyOneTypeOfUnits::AddValue(int curWinsCount) {
    Count(curWinsCount >= winsCount);
}

}  // namespace toyfront
