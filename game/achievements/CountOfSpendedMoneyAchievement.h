#pragma once
// Counts coin changes once the coins spent in total have reached moneyCount.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class CountOfSpendedMoneyAchievement : public Achievement {
public:
    int moneyCount = 0;

    const char* KindName() const override { return "CountOfSpendedMoneyAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue();

private:
    EventHook<> _hook;
};

}  // namespace toyfront
