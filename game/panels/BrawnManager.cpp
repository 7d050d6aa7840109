/*
 * Keeps coins, stamina and the level count in memory over the settings store, and turns elapsed
 * wall-clock time into stamina. Getters load a value when the cache holds its sentinel; setters
 * update the cache, write the store and save, and the arithmetic methods go through both.
 * TickRegeneration compares the saved stamp with Now(), credits whole periods through
 * AddBrawnByTime and then moves the stamp. The stamp is kept as text, so FormatStamp and
 * ParseStamp must stay exact inverses, or a saved stamp would be rejected and the timer restarted.
 */
#include "game/panels/BrawnManager.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Settings.h"
#include "game/panels/BrawnPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Log;
using engine::Settings;
namespace chr = std::chrono;

namespace {

// Holds the store for its runtime: each runtime starts from what the settings store says.
struct BrawnManagerHolder final : engine::EngineSystem {
    std::unique_ptr<BrawnManager> store;
};

// Sums beyond the int range stop at its ends instead of wrapping.
int Clamped(long long value, const char* what) {
    // A balance of 2147483647 plus 5 arrives as 2147483652 and leaves as 2147483647. Callers widen
    // to long long before adding, since an int sum would overflow before reaching this check.
    if (value > INT_MAX || value < INT_MIN) {
        Log::Warning("BrawnManager: ", what, " ", value, " is out of range; kept at the limit");
        return value > INT_MAX ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

BrawnManager& BrawnManager::Instance() {
    auto& holder = engine::Runtime::Current().GetSystem<BrawnManagerHolder>();
    // Plain new is used because the constructor is private: this member may call it,
    // std::make_unique could not.
    if (!holder.store) holder.store.reset(new BrawnManager());
    return *holder.store;
}

BrawnManager::BrawnManager() : clock(&BrawnManager::SystemNow) {}

void BrawnManager::StoreInt(const std::string& key, int value) {
    Settings::SetInt(key, value);
    Settings::Save();
}

int BrawnManager::Coins() {
    // A real balance of 0 is read again on each call, which gives the same 0 because setCoins has
    // already stored it.
    if (coins == 0) coins = Settings::GetInt(CoinsPPName, 0);
    return coins;
}

void BrawnManager::setCoins(int value) {
    coins = value;
    StoreInt(CoinsPPName, value);
}

void BrawnManager::AddCoins(int coinsNum) {
    setCoins(Clamped(static_cast<long long>(Coins()) + coinsNum, "coin balance"));
}

void BrawnManager::DelCoins(int coinsNum) {
    // The result may go below zero: 3 coins less 10 is stored as -7.
    setCoins(Clamped(static_cast<long long>(Coins()) - coinsNum, "coin balance"));
}

int BrawnManager::Brawns() {
    if (brawns == -1) brawns = Settings::GetInt(BrawnsPPName, 0);
    return brawns;
}

void BrawnManager::setBrawns(int value) {
    brawns = value;
    StoreInt(BrawnsPPName, value);
}

void BrawnManager::AddBrawns(int brawnNum) {
    setBrawns(Clamped(static_cast<long long>(Brawns()) + brawnNum, "stamina"));
}

void BrawnManager::AddBrawnByTime(int brawnNum) {
    const long long sum = static_cast<long long>(Brawns()) + brawnNum;
    // The cap is tested on the wide sum. With a cap of 10, 8 + 5 gives 10, and 14 + 1 also comes
    // down to 10.
    setBrawns(sum > BrawnsMax ? BrawnsMax : Clamped(sum, "stamina"));
}

const std::string& BrawnManager::GetBrawnsTime() {
    if (getBrawnsTime.empty()) getBrawnsTime = Settings::GetString(BrawnsTimePPName, "");
    return getBrawnsTime;
}

void BrawnManager::setGetBrawnsTime(std::string value) {
    getBrawnsTime = std::move(value);
    Settings::SetString(BrawnsTimePPName, getBrawnsTime);
    Settings::Save();
}

int BrawnManager::Levels() {
    // With nothing stored, the initial 1 is replaced by 0 here, so the first NextLevel brings the
    // count to 1. A real count of 1 is reread from the store unchanged.
    if (levels == 1) levels = Settings::GetInt(levelSaveName, 0);
    return levels;
}

void BrawnManager::setLevels(int value) {
    levels = value;
    StoreInt(levelSaveName, value);
}

void BrawnManager::NextLevel() {
    setLevels(Clamped(static_cast<long long>(Levels()) + 1, "level count"));
}

bool BrawnManager::SpendBrawnToPlay() {
    // The last point can be spent: 1 passes and leaves 0, and the next call opens the pop-up.
    if (Brawns() <= 0) {
        UIManager::Instance().ShowPanel<BrawnPanel>();
        return false;
    }
    setBrawns(Brawns() - 1);
    return true;
}

chr::local_seconds BrawnManager::Now() const {
    return clock ? clock() : SystemNow();
}

BrawnManager::Regeneration BrawnManager::TickRegeneration() {
    Regeneration tick;
    const chr::local_seconds now = Now();
    // This refers to the cached string itself, which setGetBrawnsTime overwrites, so the old text
    // must be logged before the stamp is reset.
    const std::string& text = GetBrawnsTime();
    const std::optional<chr::local_seconds> stamp = ParseStamp(text);
    if (!stamp) {
        Log::Warning("BrawnManager: regeneration stamp \"", text.substr(0, 40),
                     "\" is not a date and time; the timer starts again now");
        setGetBrawnsTime(FormatStamp(now));
        return tick;
    }
    tick.span = now - *stamp;
    if (tick.span.count() < 0) {
        // The clock went back (set by hand, or a daylight-saving change): counting from a stamp
        // in the future would stall regeneration until the clock caught up.
        Log::Info("BrawnManager: regeneration stamp ", text,
                  " is later than now; the timer starts again now");
        tick.span = chr::seconds(0);
        setGetBrawnsTime(FormatStamp(now));
        return tick;
    }
    // A period of zero or less turns regeneration off and keeps the division below from dividing
    // by zero; the span is still returned for the timer.
    if (BrawnsTime <= 0) return tick;
    // With a period of 300, exactly 300 s credits nothing yet, 301 s credits 1, and 650 s credits
    // 2 and drops the remaining 50 s.
    if (tick.span.count() > BrawnsTime) {
        const long long periods = tick.span.count() / BrawnsTime;
        tick.credited = periods > INT_MAX ? INT_MAX : static_cast<int>(periods);
        AddBrawnByTime(tick.credited);
        // The stamp moves even when the cap swallowed the credit, so periods passed at full
        // stamina are not saved up for later. The returned credited still counts them.
        setGetBrawnsTime(FormatStamp(now));
    }
    return tick;
}

std::string BrawnManager::FormatTimer(chr::seconds span) {
    const long long total = span.count();
    // Whole hours are dropped: 3725 s is 62 min 5 s and shows as "2:5".
    return std::to_string(total / 60 % 60) + ":" + std::to_string(total % 60);
}

std::string BrawnManager::FormatStamp(chr::local_seconds t) {
    const chr::local_days day = chr::floor<chr::days>(t);
    const chr::year_month_day ymd(day);
    // Subtracting the start of the day leaves the time of day, which hh_mm_ss splits into its
    // parts.
    const chr::hh_mm_ss<chr::seconds> time(t - day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<chr::local_seconds> BrawnManager::ParseStamp(std::string_view text) {
    // Exactly "dddd-dd-dd dd:dd:dd": anything looser could read a damaged value as some other date.
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape stands for any digit; the other characters must match exactly.
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // Reads digits without checking them, which is sound only after the shape test above. The
    // characters "04" give 0 * 10 + 4 = 4.
    auto number = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const chr::year_month_day ymd{chr::year(number(0, 4)), chr::month(static_cast<unsigned>(number(5, 2))),
                                  chr::day(static_cast<unsigned>(number(8, 2)))};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    // The shape alone lets through month 13, 31 April or hour 24; ok() rejects impossible dates
    // and the comparisons impossible times.
    if (!ymd.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return chr::local_days(ymd) + chr::hours(h) + chr::minutes(m) + chr::seconds(s);
}

chr::local_seconds BrawnManager::SystemNow() {
    const std::time_t t = chr::system_clock::to_time_t(chr::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    const chr::year_month_day ymd{chr::year(local.tm_year + 1900),
                                  chr::month(static_cast<unsigned>(local.tm_mon + 1)),
                                  chr::day(static_cast<unsigned>(local.tm_mday))};
    // The C library may report second 60 for a leap second. It is held at 59, because ParseStamp
    // would refuse a stamp ending in 60.
    return chr::local_days(ymd) + chr::hours(local.tm_hour) + chr::minutes(local.tm_min) +
           chr::seconds(local.tm_sec > 59 ? 59 : local.tm_sec);
}

}  // namespace toyfront
