#pragma once
// Counts wins of side countryId from winsCount on that follow a victory with at least 100 points left
// unspent. Two stages: each special victory adds one more listener to side countryId's win count, so the
// win-count assignment that follows it (a short delay after the victory) is counted. Unlisten
// removes one such listener; left-over ones stay on the side record for the run and count that
// side's later wins until the achievement completes.
#include <vector>

#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class WinWithMoreThan100PTS : public Achievement {
public:
    int countryId = 0;
    int winsCount = 0;

    ~WinWithMoreThan100PTS() override;
    const char* KindName() const override { return "WinWithMoreThan100PTS"; }
    void Listen() override;
    void Unlisten() override;
    // The special victory: attaches one more AddValue to the side's win count.
    void AddWinCount();
    void AddValue(int curWinsCount);
    int pendingAttachments() const { return static_cast<int>(_winHooks.size()); }

private:
    EventHook<> _battleHook;
    std::vector<EventHook<int>> _winHooks;
};

}  // namespace toyfront
