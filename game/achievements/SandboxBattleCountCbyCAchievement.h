#pragma once
// Counts sandbox battles that start between two sides already paired battleCount times or more.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class SandboxBattleCountCbyCAchievement : public Achievement {
public:
    int battleCount = 0;

    const char* KindName() const override { return "SandboxBattleCountCbyCAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue(int bc);

private:
    EventHook<int> _hook;
};

}  // namespace toyfront
