#pragma once
// The rules and the stored state of the seven-day login reward: once per local calendar day the
// player collects coins, more for each consecutive day (day 1 to the week's length, then day 1
// again); a missed day starts the week over. The state lives in the settings store under
// "CheckDailyReward" (date of the last collection), "CheckDailyRewardDays" (the day the next
// consecutive collection pays), "IsDailyRewardClaimed" and "nextCountdownStart".
//
// Checking is free of side effects on the streak: a check may run any number of times (each
// time the panel opens) without losing the player's day, and a collection writes its day, date
// and coins in one transaction, so it is never paid twice nor lost to a crash. A clock set back
// before the last collection pays nothing until it reaches the day after that collection.
#include <chrono>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/profile/DateTimeText.h"

namespace toyfront {

class DailyRewardUIHandler;

class DailyRewardScript : public engine::Behaviour {
public:
    static constexpr const char* kLastDailyRewardKey = "CheckDailyReward";
    static constexpr const char* kRewardDaysKey = "CheckDailyRewardDays";
    static constexpr const char* kClaimedKey = "IsDailyRewardClaimed";
    static constexpr const char* kCountdownKey = "nextCountdownStart";

    bool showAtStart = true;      // kept with the panel's other settings; the menu scene opens the
    bool showDebugPanel = false;  // panel from its button, not by itself
    engine::Ref<DailyRewardUIHandler> dailyRewardUIHandler;
    // The result of the last check.
    static inline bool isDailyRewardAvaliable = false;
    // Coins for day 1, 2, ...: the week (content/plugins.json); must hold at least one day.
    std::vector<int> dailyRewardWeek{100, 200, 300, 400, 500, 600, 700};

    // The shared instance; when empty, the first live DailyRewardScript.
    static DailyRewardScript* instance();

    // What a check finds, from the local calendar days of now and of the last collection.
    struct Decision {
        bool available = false;
        int payDay = 1;        // the day of the week a collection now pays
        bool restart = false;  // the streak is broken: the week starts over at day 1
    };
    static Decision Decide(long todayNumber, long lastNumber, bool claimed, int nextDay);

    // Opens the panel on today's day when a reward is there to collect.
    void CheckAndShow();
    // Whether a reward can be collected now; a broken streak is stored as day 1.
    bool CheckDailyReward();
    // Collects today's reward: pays it and stores the day, the date and the next day together.
    // Returns false (nothing paid) when none is available or no profile exists.
    bool ApplyReward();
    // Adds coins to the profile and saves it.
    void AddMoney(int count);
    // Coins of a day (from 1), clamped to the week.
    int GetRewardCount(int day) const;

    // A reward is there to collect now (the same rule as the check, without storing anything).
    bool IsRewardAvailable();
    // Until the next local midnight after the last collection; zero while a reward is available.
    std::chrono::seconds GetTimeToReward();
    std::chrono::seconds GetTimeToCountdown();
    bool IsCountingDown();

    // The moment the plug-in reasons about: the clock, moved by the debug buttons.
    DateTime now() const;
    int money() const;
    DateTime lastDailyReward();
    DateTime nextDailyReward();
    DateTime nextCountdownStart();
    // The stored next day; values outside 1..week length (the one after the last day, or a
    // broken store) read as 1.
    int rewardDaysCount();
    bool isDailyRewardClaimed();
    // The days of the current streak already collected (0 when a collection now restarts it).
    int collectedDays();

    // Debug builds only (no effect otherwise): what the panel's debug buttons do.
    void OnClearPrefs();
    void OnResetClick();
    void OnAddDayClick();
    void OnAddHourClick();
    // Moves now() (debug builds only).
    void ShiftNow(std::chrono::seconds by);

    void Awake() override;
    void OnDestroy() override;
    // A component destroyed before it ever woke gets no OnDestroy: the shared slot is freed here too.
    ~DailyRewardScript() override;

private:
    Decision Current();

    std::chrono::seconds _nowShift{0};
    static inline DailyRewardScript* _instance = nullptr;
};

}  // namespace toyfront
