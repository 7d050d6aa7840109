#pragma once
// Counts coin changes once the coins earned in total have reached moneyCount.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class CountOfEarnedMoneyAchievement : public Achievement {
public:
    float moneyCount = 0.f;

    const char* KindName() const override { return "CountOfEarnedMoneyAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue();

private:
    EventHook<> _hook;
};

}  // namespace toyfront
