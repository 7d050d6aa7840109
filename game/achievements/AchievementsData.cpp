/*
 * Carries listening, resetting and saving over the whole list in order, while the progress itself
 * lives in each achievement's info.
 */
#include "game/achievements/AchievementsData.h"

namespace toyfront {

AchievementsData* AchievementsData::instance = nullptr;

void AchievementsData::ListenAchievementChanges() {
    for (auto& a : achievements) a->Listen();
}

void AchievementsData::UnlistenAchievementChanges() {
    for (auto& a : achievements) a->Unlisten();
}

void AchievementsData::ResetAchievements() {
    for (auto& a : achievements) {
        a->info.completed = false;
        a->info.value = 0;
    }
}

void AchievementsData::ClearInfo() {
    ResetAchievements();
}

std::vector<AchievementSaveData*> AchievementsData::SaveRecords() {
    std::vector<AchievementSaveData*> records;
    records.reserve(achievements.size());
    // These point into the achievements themselves: writing through one changes the live progress,
    // and they hold only while the achievements exist.
    for (auto& a : achievements) records.push_back(&a->info);
    return records;
}

}  // namespace toyfront
