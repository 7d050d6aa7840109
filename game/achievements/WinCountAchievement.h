#pragma once
// Counts campaign victories with any side. Nothing in the battle announces a victory as such, so
// it watches every side's win count and counts the assignments that raise it (loading and the
// first-run defaults assign the same or a lower value and are not counted).
#include <vector>

#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class WinCountAchievement : public Achievement {
public:
    ~WinCountAchievement() override;
    const char* KindName() const override { return "WinCountAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue();

private:
    struct Watch {
        EventHook<int> hook;
        int lastSeen = 0;
    };
    std::vector<Watch> _watches;  // one per side
};

}  // namespace toyfront
