#pragma once
// A text that shows one value of the daily reward and refreshes itself (usually every second):
// the coins, the countdown to the next reward or to the countdown start, the plug-in's dates or
// the next day of the week.
#include <chrono>
#include <string>

#include "engine/core/Ref.h"
#include "game/profile/RunOnState.h"

namespace engine {
class Text;
}

namespace toyfront {

class DailyRewardText : public RunOnState {
public:
    enum class InfoType : int {
        Money = 0,
        TimeToReward = 1,
        TimeToCountdown = 2,
        Now = 3,
        lastDailyReward = 4,
        nextDailyReward = 5,
        nextCountdownStart = 6,
        rewardDaysCount = 7,
    };

    DailyRewardText() { Run = RunType::Periodically; }

    engine::Ref<engine::Text> _text;  // this object's text when not set
    std::chrono::seconds time{0};     // the last countdown shown
    InfoType currentType = InfoType::Money;
    // Only the value, without the type's label ("05:12:09" instead of "TimeToReward: 05:12:09"),
    // for a text under a caption of its own.
    bool valueOnly = false;

    // A span as hours:minutes:seconds, hours counted in full (a clock set back a few days shows
    // "53:00:00", not "05:00:00"); a span already past shows "00:00:00".
    static std::string Clock(std::chrono::seconds span);

    void Awake() override;
    void RunMethod() override;
};

}  // namespace toyfront
