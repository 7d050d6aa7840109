#pragma once
// Counts the victories in the last campaign battle won with side countryId.
#include "game/achievements/Achievement.h"
#include "game/achievements/EventHook.h"

namespace toyfront {

class AllWinAtCountryAchievement : public Achievement {
public:
    int countryId = 0;

    const char* KindName() const override { return "AllWinAtCountryAchievement"; }
    void Listen() override;
    void Unlisten() override;
    void AddValue();

private:
    EventHook<> _hook;
};

}  // namespace toyfront
