#pragma once
// Counts parameter paramId reaching its last upgrade level.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class MaxLevelUpgradeAchievement : public Achievement {
public:
    int paramId = 0;

    const char* KindName() const override { return "MaxLevelUpgradeAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue(int paramIndex);

private:
    EventHook<int> _hook;
};

}  // namespace toyfront
