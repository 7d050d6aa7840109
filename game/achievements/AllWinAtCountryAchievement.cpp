/*
 * Listens while the goal is open and takes the side from the profile, since the event carries no
 * argument.
 */
#include "game/achievements/AllWinAtCountryAchievement.h"

#include "game/achievements/AchievementEvents.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void AllWinAtCountryAchievement::Listen() {
    _hook.Forget();
    if (info.completed) return;
    if (auto* e = AchievementEvents::AllBattlesWin()) _hook.Attach(*e, [this] { AddValue(); });
}

void AllWinAtCountryAchievement::Unlisten() {
    _hook.Detach(AchievementEvents::AllBattlesWin());
}

void AllWinAtCountryAchievement::AddValue() {
    PlayerData* pd = PlayerData::instance;
    // With countryId 2, a selectedCountry of 1 passes false, and so does a missing profile.
    Count(pd && pd->selectedCountry == countryId);
}

}  // namespace toyfront
