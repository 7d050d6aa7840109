#pragma once
// Counts upgrade purchases after which every parameter of the bought unit type is at targetLevel or above.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class AllLevelUpgradeAchievement : public Achievement {
public:
    int targetLevel = 1;

    const char* KindName() const override { return "AllLevelUpgradeAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue(int curMinLevel);

private:
    EventHook<int> _hook;
};

}  // namespace toyfront
