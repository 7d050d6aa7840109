/*
 * Writes one value of the daily-reward script into a text each time RunMethod is run. The script
 * is looked up on every run and nothing is stored here but the last time span, so the text follows
 * the script's state and its shifted clock.
 */
#include "game/plugins/DailyRewardText.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/plugins/DailyRewardScript.h"

namespace toyfront {

std::string DailyRewardText::Clock(std::chrono::seconds span) {
    // Negative spans become zero before the split. For 18789 seconds the parts are 5, 13 and 9,
    // giving "05:13:09"; only minutes and seconds are reduced modulo 60.
    const long long total = span.count() > 0 ? span.count() : 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return buf;
}

void DailyRewardText::Awake() {
    if (!_text.get()) _text = GetComponent<engine::Text>();
    RunOnState::Awake();
}

void DailyRewardText::RunMethod() {
    engine::Text* text = _text.get();
    DailyRewardScript* script = DailyRewardScript::instance();
    // Without a text or a script the previous wording stays on screen.
    if (!text || !script) return;
    std::string label, value;
    switch (currentType) {
        case InfoType::Money:
            label = "Money ";
            value = std::to_string(script->money());
            break;
        case InfoType::TimeToReward:
            // The member keeps the span as computed, negative included; only the shown string is
            // cut off at zero.
            time = script->GetTimeToReward();
            label = "TimeToReward: ";
            value = Clock(time);
            break;
        case InfoType::TimeToCountdown:
            time = script->GetTimeToCountdown();
            label = "TimeToCountdown: ";
            value = Clock(time);
            break;
        case InfoType::Now:
            label = "Now: ";
            value = DateTimeText::Format(script->now());
            break;
        case InfoType::lastDailyReward:
            label = "lastDailyReward: ";
            value = DateTimeText::Format(script->lastDailyReward());
            break;
        case InfoType::nextDailyReward:
            label = "nextDailyReward: ";
            value = DateTimeText::Format(script->nextDailyReward());
            break;
        case InfoType::nextCountdownStart:
            label = "nextCountdownStart: ";
            value = DateTimeText::Format(script->nextCountdownStart());
            break;
        case InfoType::rewardDaysCount:
            label = "rewardDaysCount: ";
            value = std::to_string(script->rewardDaysCount());
            break;
    }
    text->setText(valueOnly ? value : label + value);
}

}  // namespace toyfront
