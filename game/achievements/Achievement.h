#pragma once
// One goal of the achievement list (earn coins, win battles with a side, ...): its names, icon,
// coin reward, how many counted events it needs and its saved progress. Each kind (a subclass)
// attaches its counting operation to one game event in Listen() and detaches it in Unlisten();
// counting itself always goes through Count(), the rule every kind shares.
#include <string>

#include "engine/core/Event.h"
#include "game/profile/AchievementSaveData.h"

namespace toyfront {

class Achievement {
public:
    using SaveData = AchievementSaveData;

    std::string localizationKeyName;    // shown in English
    std::string localizationKeyCHName;  // shown in Chinese
    std::string sprite;                 // icon name (AchievementIcons)
    int rewardMoney = 0;
    SaveData info;
    int requireActionCount = 1;
    engine::Event<Achievement&> Completed;

    virtual ~Achievement() = default;
    Achievement() = default;
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;

    int RequireActionCount() const { return requireActionCount; }
    // The kind's name in the content files ("WinCountAtCountryAchievement", ...).
    virtual const char* KindName() const = 0;

    virtual void ApplyRewardForAchievement() { AchievementCompleted(*this); }
    virtual void Listen() {}
    virtual void Unlisten() {}

protected:
    void AchievementCompleted(Achievement& achievement) {
        if (Completed.HasListeners()) Completed.Invoke(achievement);
    }
    // The shared counting rule: nothing once completed or when the kind's condition fails;
    // otherwise one more event, completing (reward pending, Completed raised once) at the
    // required count. Nothing is saved here: the profile store's next save writes the record.
    void Count(bool condition);
};

}  // namespace toyfront
