/*
 * Turns a stored date, claimed flag and day number into one decision: whether coins are due now
 * and for which day. Decide is the bare rule, and Current feeds it from the settings store and the
 * shiftable clock; checking, paying and collectedDays all start from Current, so they follow the
 * same rule. CheckDailyReward writes back only a broken streak, while ApplyReward pays and moves
 * the day on.
 */
#include "game/plugins/DailyRewardScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "game/plugins/DailyRewardUIHandler.h"
#include "game/profile/PlayerData.h"
#include "game/profile/StoredSettingsEx.h"

namespace toyfront {

using std::chrono::seconds;

DailyRewardScript* DailyRewardScript::instance() {
    if (!_instance) _instance = engine::Object::FindObjectOfType<DailyRewardScript>();
    return _instance;
}

void DailyRewardScript::Awake() {
    if (!_instance) _instance = this;
    if (DailyRewardUIHandler* ui = dailyRewardUIHandler.get()) DailyRewardUIHandler::setInstance(ui);
}

DailyRewardScript::~DailyRewardScript() {
    // Only the holder empties the slot, so destroying a second copy leaves the first one
    // reachable.
    if (_instance == this) _instance = nullptr;
}

void DailyRewardScript::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

DailyRewardScript::Decision DailyRewardScript::Decide(long todayNumber, long lastNumber, bool claimed,
                                                      int nextDay) {
    // Calendar days, not elapsed hours: collected at 23:50 and checked at 00:10, d is 1 and the
    // next day is due.
    const long d = todayNumber - lastNumber;
    Decision out;
    if (!claimed) {
        // Nothing collected on the stored day (a first run): today is there to take; a stored
        // day that lies in the past no longer carries a streak.
        out.available = true;
        // Unclaimed with a stored day 4 from yesterday, d is 1: day 1 pays and a restart is asked
        // for. With d = 0 day 4 still pays.
        out.restart = d > 0 && nextDay != 1;
        out.payDay = d > 0 ? 1 : nextDay;
        return out;
    }
    if (d == 1) {
        out.available = true;
        out.payDay = nextDay;
    } else if (d > 1) {
        out.available = true;
        out.restart = true;
        out.payDay = 1;
    } else {
        // Collected today already, or the clock stands before the day of the last collection.
        out.available = false;
        out.payDay = nextDay;
    }
    return out;
}

DailyRewardScript::Decision DailyRewardScript::Current() {
    const long today = DateTimeText::LocalDayNumber(now());
    // With an empty store the last date reads as today and the flag as false, so a first run
    // reaches Decide with d = 0 and gets day 1.
    const long last = DateTimeText::LocalDayNumber(lastDailyReward());
    return Decide(today, last, isDailyRewardClaimed(), rewardDaysCount());
}

bool DailyRewardScript::CheckDailyReward() {
    const Decision d = Current();
    // Storing day 1 here lets callers take the payable day from rewardDaysCount right after the
    // check, as CheckAndShow and the panel's Refresh do.
    if (d.restart) StoredSettingsEx::SetInt(kRewardDaysKey, 1);
    isDailyRewardAvaliable = d.available;
    return d.available;
}

void DailyRewardScript::CheckAndShow() {
    if (!CheckDailyReward()) return;
    if (DailyRewardUIHandler* ui = dailyRewardUIHandler.get()) {
        ui->SetActive(true);
        ui->UpdateUI(rewardDaysCount());
    }
}

bool DailyRewardScript::ApplyReward() {
    // Decided afresh rather than from the flag of an earlier check: a second call on the same day
    // finds it claimed with d = 0 and pays nothing.
    const Decision d = Current();
    isDailyRewardAvaliable = d.available;
    if (!d.available) return false;
    PlayerData* profile = PlayerData::instance;
    if (!profile) {
        engine::Log::Warning("daily reward: no profile to pay day ", d.payDay, " into; nothing collected");
        return false;
    }
    {
        // Day, date, flag and coins reach the disk in one transaction.
        PlayerData::SaveBatch profileBatch(*profile);
        // Declared second, so destroyed first: the settings batch ends before the profile batch,
        // and both end before the flag below is cleared.
        StoredSettingsEx::Batch keysBatch;
        StoredSettingsEx::SetDateTime(kLastDailyRewardKey, DateTimeText::StartOfDay(now()));
        // After day 7 of 7 this stores 8, which rewardDaysCount reads as day 1 while collectedDays
        // still derives 7 from it.
        StoredSettingsEx::SetInt(kRewardDaysKey, d.payDay + 1);
        StoredSettingsEx::SetBool(kClaimedKey, true);
        AddMoney(GetRewardCount(d.payDay));
    }
    isDailyRewardAvaliable = false;
    return true;
}

void DailyRewardScript::AddMoney(int count) {
    PlayerData* profile = PlayerData::instance;
    if (!profile) return;
    profile->AddMoney(count);
    engine::Log::Info("Добавлено ", count, " монет");
    profile->SaveData();
}

int DailyRewardScript::GetRewardCount(int day) const {
    if (dailyRewardWeek.empty()) return 0;
    // Day 9 of a seven-day week gives index 8, clamped to 6. The empty week must leave first,
    // since std::clamp needs its low bound not above its high one.
    const int i = std::clamp(day - 1, 0, static_cast<int>(dailyRewardWeek.size()) - 1);
    return dailyRewardWeek[static_cast<std::size_t>(i)];
}

bool DailyRewardScript::IsRewardAvailable() {
    return Current().available;
}

seconds DailyRewardScript::GetTimeToReward() {
    if (IsRewardAvailable()) return seconds(0);
    return std::chrono::duration_cast<seconds>(nextDailyReward() - now());
}

seconds DailyRewardScript::GetTimeToCountdown() {
    return std::chrono::duration_cast<seconds>(nextCountdownStart() - now());
}

bool DailyRewardScript::IsCountingDown() {
    return GetTimeToReward() > seconds(0) && GetTimeToCountdown() <= seconds(0);
}

DateTime DailyRewardScript::now() const {
    return DateTimeText::Now() + _nowShift;
}

int DailyRewardScript::money() const {
    return PlayerData::instance ? PlayerData::instance->gold() : 0;
}

DateTime DailyRewardScript::lastDailyReward() {
    return StoredSettingsEx::GetDateTime(kLastDailyRewardKey, DateTimeText::StartOfDay(now()));
}

DateTime DailyRewardScript::nextDailyReward() {
    return DateTimeText::AddLocalDays(DateTimeText::StartOfDay(lastDailyReward()), 1);
}

DateTime DailyRewardScript::nextCountdownStart() {
    // With no start stored this is the current moment, so GetTimeToCountdown comes to zero whole
    // seconds and IsCountingDown rests on GetTimeToReward alone.
    return StoredSettingsEx::GetDateTime(kCountdownKey, now());
}

int DailyRewardScript::rewardDaysCount() {
    const int stored = StoredSettingsEx::GetInt(kRewardDaysKey, 1);
    const int days = std::max(1, static_cast<int>(dailyRewardWeek.size()));
    return stored < 1 || stored > days ? 1 : stored;
}

bool DailyRewardScript::isDailyRewardClaimed() {
    return StoredSettingsEx::GetBool(kClaimedKey, false);
}

int DailyRewardScript::collectedDays() {
    const Decision d = Current();
    if (d.available) return d.payDay - 1;
    // Collected today: the day just paid is the stored next day less one (the last day of the
    // week when the next one wraps to day 1).
    const int stored = StoredSettingsEx::GetInt(kRewardDaysKey, 1);
    const int days = static_cast<int>(dailyRewardWeek.size());
    return std::clamp(stored - 1, 0, days);
}

void DailyRewardScript::OnClearPrefs() {
#ifndef NDEBUG
    engine::Settings::DeleteAll();
    engine::Settings::Save();
#endif
}

void DailyRewardScript::OnResetClick() {
#ifndef NDEBUG
    // Today's date with the flag cleared gives d = 0 and unclaimed, so the stored day can be
    // collected again at once.
    StoredSettingsEx::SetDateTime(kLastDailyRewardKey, DateTimeText::StartOfDay(now()));
    StoredSettingsEx::SetBool(kClaimedKey, false);
    if (DailyRewardUIHandler* ui = dailyRewardUIHandler.get()) ui->Refresh();
#endif
}

void DailyRewardScript::OnAddDayClick() {
    ShiftNow(std::chrono::hours(24));
}

void DailyRewardScript::OnAddHourClick() {
    ShiftNow(std::chrono::hours(1));
}

void DailyRewardScript::ShiftNow(seconds by) {
#ifndef NDEBUG
    _nowShift += by;
    if (DailyRewardUIHandler* ui = dailyRewardUIHandler.get()) ui->Refresh();
#else
    (void)by;
#endif
}

}  // namespace toyfront
