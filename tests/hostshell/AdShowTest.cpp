// AdShow: the placements, the bilingual alert and pick, and the day count.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "engine/core/Log.h"
#include "game/hostshell/AdShow.h"

namespace toyfront::test {
namespace {

using Call = ScriptedHost::CallRecord;

// Calls AdShow's functions and checks what reaches the host or comes back to the caller. The host
// tests use the fixture's scripted host, which records calls as pairs of operation and parameter;
// a row clears that record, makes its call and compares the result. The day-count tests need no
// host, so they are plain tests on local times built by At.
class AdShowTest : public HostFixture {};

TEST_F(AdShowTest, PlacementsSendTheirCodes) {
    // The expectation is a list because one placement can send several calls: AdPause sends the
    // native advert and then the interstitial, and their order is compared too.
    struct Row {
        void (*op)();
        std::vector<Call> want;
    } rows[] = {
        {&AdShow::AdCom, {{"ADShowNative", "101"}}},
        {&AdShow::AdLoad, {{"ADShowNative", "102"}}},
        {&AdShow::AdLoadEnd, {{"ADShowNative", "144"}}},
        {&AdShow::AdWin, {{"TestADShowNative", "103"}}},
        {&AdShow::AdLost, {{"TestADShowNative", "104"}}},
        {&AdShow::AdLevelChoose, {{"ADShowNative", "105"}}},
        {&AdShow::AdHome, {{"ADShowNative", "106"}}},
        {&AdShow::AdOther, {{"ADShowNative", "107"}}},
        {&AdShow::AdInGame, {{"ADShowNative", "108"}}},
        {&AdShow::AdInGamePause, {{"ADShowNative", "109"}}},
        {&AdShow::AdStartToGame, {{"ADShowNative", "110"}}},
        {&AdShow::AdPause, {{"ADShowNative", "101"}, {"TestADInterstitial", ""}}},
        {&AdShow::AdQuit, {{"ADShowQuit", ""}}},
        {&AdShow::AdLogout, {{"onLogout", ""}}},
        {&AdShow::AdYscl, {{"YinSiZhengCe", ""}}},
        {&AdShow::AdMore, {{"ADShowMoreExciting", ""}}},
        {&AdShow::AdSideBar, {{"onShowSideCardView", ""}}},
        {&AdShow::AdVibShort, {{"onVibrateShort", ""}}},
        {&AdShow::AdVibLong, {{"onVibrateLong", ""}}},
    };
    for (const Row& r : rows) {
        // The host outlives the row, so calls left from the row before would make the whole-list
        // comparison fail.
        host->ClearCalls();
        r.op();
        EXPECT_EQ(host->calls(), r.want) << r.want[0].operation << " " << r.want[0].parameter;
    }
}

TEST_F(AdShowTest, AlertsAndPicksFollowTheLanguage) {
    struct Row {
        Language language;
        const char* want;
    } rows[] = {{Language::English, "Stamina +10"}, {Language::Chinese, "体力+10"}};
    for (const Row& r : rows) {
        // The language is static state read at the moment of the call, so it must be set before
        // both AdAlert and AdFanYi. The Chinese text is the first argument, the English one the
        // second.
        LanguageManager::mLanguage = r.language;
        host->ClearCalls();
        AdShow::AdAlert("体力+10", "Stamina +10");
        EXPECT_EQ(host->calls(), (std::vector<Call>{{"ADShowAlert", r.want}}));
        EXPECT_EQ(AdShow::AdFanYi("体力+10", "Stamina +10"), r.want);
    }
}

std::chrono::local_seconds At(int y, unsigned m, unsigned d, int hh, int mm, int ss = 0) {
    using namespace std::chrono;
    // Midnight of the date plus the time of day. Local time points carry no zone, so the results
    // do not depend on the machine's clock settings.
    return local_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

TEST(AdDayDiffTest, CountsCalendarDaysIgnoringTheTimeOfDay) {
    struct Row {
        std::chrono::local_seconds start, end;
        int days;
        const char* why;
    } rows[] = {
        {At(2024, 3, 1, 23, 59), At(2024, 3, 2, 0, 1), 1, "two minutes across midnight"},
        {At(2024, 3, 2, 0, 0), At(2024, 3, 2, 23, 59, 59), 0, "the same day, start to end"},
        {At(2024, 3, 2, 0, 1), At(2024, 3, 1, 23, 59), -1, "backwards across midnight"},
        {At(2024, 3, 10, 12, 0), At(2024, 2, 28, 12, 0), -11, "backwards over a leap day"},
        {At(2023, 12, 31, 23, 0), At(2024, 1, 1, 1, 0), 1, "across the new year"},
        {At(2023, 2, 28, 8, 0), At(2023, 3, 1, 8, 0), 1, "no leap day in 2023"},
        {At(2024, 2, 28, 8, 0), At(2024, 3, 1, 8, 0), 2, "leap day in 2024"},
        {At(1969, 12, 31, 23, 59), At(1970, 1, 1, 0, 0), 1, "before the epoch"},
    };
    // The dates are what count, not the elapsed time: two minutes across midnight make 1, while a
    // day less one second makes 0. The last row starts 60 seconds before the epoch, where rounding
    // towards zero instead of down would put both times on day 0 and give 0.
    for (const Row& r : rows) EXPECT_EQ(AdShow::AdDayDiff(r.start, r.end), r.days) << r.why;
}

TEST(AdDayDiffTest, LogsEndMinusStartEqualsDays) {
    engine::LogCapture log;
    // The start is passed first, but the log line prints the end first, then the start, then the
    // count of days.
    AdShow::AdDayDiff(At(2024, 3, 1, 23, 59), At(2024, 3, 2, 0, 1, 5));
    EXPECT_TRUE(log.Contains("2024-03-02 00:01:05-2024-03-01 23:59:00=1"));
}

}  // namespace
}  // namespace toyfront::test
