#pragma once
// The ordered achievement list of the run. The position of an achievement is its identity in the
// save keys ("achievementsData.achievements" + index + field), so the order of the content file
// is part of the save format: new achievements go at the end, none is ever removed or moved.
#include <memory>
#include <vector>

#include "game/achievements/Achievement.h"

namespace toyfront {

class AchievementsData {
public:
    // The list of the running profile (set by the game's set-up, with the profile store).
    static AchievementsData* instance;

    std::vector<std::unique_ptr<Achievement>> achievements;

    AchievementsData() = default;
    AchievementsData(const AchievementsData&) = delete;
    AchievementsData& operator=(const AchievementsData&) = delete;

    void ListenAchievementChanges();
    void UnlistenAchievementChanges();
    // Open again with no progress; a reward still to collect stays to collect.
    void ResetAchievements();
    void ClearInfo();

    // The progress records in list order, for the profile store to load and save.
    std::vector<AchievementSaveData*> SaveRecords();
    int size() const { return static_cast<int>(achievements.size()); }
    Achievement* at(int index) const {
        return index >= 0 && index < size() ? achievements[static_cast<std::size_t>(index)].get() : nullptr;
    }
};

}  // namespace toyfront
