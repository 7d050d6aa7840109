#pragma once
// Counts the levels gained from targetLevel on.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class PlayerLevelAchievement : public Achievement {
public:
    int targetLevel = 1;

    const char* KindName() const override { return "PlayerLevelAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue();

private:
    EventHook<> _hook;
};

}  // namespace toyfront
