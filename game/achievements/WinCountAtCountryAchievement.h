#pragma once
// Counts the win-count assignments of side countryId from winsCount wins on.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class WinCountAtCountryAchievement : public Achievement {
public:
    int countryId = 0;
    int winsCount = 0;

    const char* KindName() const override { return "WinCountAtCountryAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue(int curWinsCount);

private:
    EventHook<int> _hook;
};

}  // namespace toyfront
