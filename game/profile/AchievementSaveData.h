#pragma once
// The saved progress of one achievement: what the profile store writes under the
// "achievementsData.achievements" keys. The achievement set owns the records; the store only
// reads and writes them.
namespace toyfront {

struct AchievementSaveData {
    bool completed = false;
    int value = 0;
    bool giveRewardToPlayer = false;  // reward earned and not yet collected

    AchievementSaveData() = default;
    AchievementSaveData(bool completed_, int value_, bool giveRewardToPlayer_)
        : completed(completed_), value(value_), giveRewardToPlayer(giveRewardToPlayer_) {}
};

}  // namespace toyfront
