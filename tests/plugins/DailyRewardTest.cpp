// The seven-day login reward against a clock the test sets, in the time zone it sets: the week,
// its wrap, missed days, a clock set back, repeated checks, and what reaches the store.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/plugins/DailyRewardScript.h"
#include "game/plugins/DailyRewardText.h"
#include "game/profile/DateTimeText.h"
#include "game/profile/PlayerData.h"
#include "game/profile/StoredSettingsEx.h"
#include "tests/plugins/TzScope.h"
#include "tests/profile/ProfileFixture.h"

namespace toyfront {
namespace {

using namespace std::chrono;
using Script = DailyRewardScript;

// Checks the reward rules directly on the script, without any panel. Each test sets a local time
// with At(), then asks whether a reward is due or collects it, and reads the result from the
// player's gold and the stored keys. Three stored values carry the state between days: the date of
// the last collection, a claimed flag and the number of the day to be paid next. Store, runtime,
// profile and script depend on each other in that order, and are set up in it and torn down in
// reverse.
class DailyRewardTest : public ::testing::Test {
protected:
    void SetUp() override { Open(store.get()); }
    void TearDown() override {
        Close();
        DateTimeText::setClock(nullptr);
    }
    void Open(engine::SettingsStore* s) {
        // The store must be in use before the runtime and the profile are created, so that they
        // start from it.
        engine::Settings::Use(s);
        runtime = std::make_unique<engine::Runtime>();
        profile = test::CreateProfile();
        engine::Template t("DailyReward", [](engine::GameObject& root) { root.AddComponent<Script>(); });
        script = engine::Object::Instantiate(t)->GetComponent<Script>();
    }
    void Close() {
        // The runtime goes first, while the store is still in use, so objects being destroyed can
        // still reach their settings.
        runtime.reset();
        engine::Settings::Use(nullptr);
    }
    // Local civil time in the zone in force.
    void At(int year, unsigned month, unsigned day, int hour = 12, int minute = 0) {
        // Padded to the form the parser is given, for example 2026-05-01 09:00:00.
        const auto text = std::to_string(year) + "-" + Two(month) + "-" + Two(day) + " " + Two(hour) + ":" +
                          Two(minute) + ":00";
        // The result is used unchecked, so the date must be a real one. It is read in the current
        // zone, which therefore has to be set first.
        clock = *DateTimeText::Parse(text);
        // The clock reads the member at each call, so assigning to it later is enough to move
        // time.
        DateTimeText::setClock([this] { return clock; });
    }
    static std::string Two(long v) { return (v < 10 ? "0" : "") + std::to_string(v); }
    // Collects and returns the coins paid (0 when nothing was).
    int Collect() {
        // Measuring the gold itself catches a payment that differs from what the script reports.
        const int before = profile->gold();
        script->ApplyReward();
        return profile->gold() - before;
    }

    // Members are destroyed in reverse order, so the zone and the store outlive the runtime that
    // uses them.
    test::TzScope tz{"Europe/Berlin"};
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    std::unique_ptr<engine::Runtime> runtime;
    PlayerData* profile = nullptr;
    Script* script = nullptr;
    DateTime clock;
};

TEST_F(DailyRewardTest, AWeekPaysDayOneToSevenThenStartsAgainAtDayOne) {
    // Days 8 and 9 are the first two of a new week and pay 100 and 200 again.
    const int expected[] = {100, 200, 300, 400, 500, 600, 700, 100, 200};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        At(2026, 3, static_cast<unsigned>(20 + i), 9);  // across the change to summer time on 29 March
        EXPECT_TRUE(script->CheckDailyReward());
        EXPECT_EQ(Collect(), expected[i]);
        EXPECT_FALSE(script->CheckDailyReward()) << "one collection a day";
    }
    // The key holds the day to pay next: the ninth collection was day 2, so 3 is stored.
    EXPECT_EQ(engine::Settings::GetInt(Script::kRewardDaysKey), 3);
}

TEST_F(DailyRewardTest, TheFirstRunOffersDayOneToday) {
    At(2026, 5, 1);
    EXPECT_TRUE(script->IsRewardAvailable());
    EXPECT_EQ(script->rewardDaysCount(), 1);
    EXPECT_EQ(Collect(), 100);
    // What is stored is the local midnight that began the day, with its offset, and not the noon
    // at which the reward was collected.
    EXPECT_EQ(engine::Settings::GetString(Script::kLastDailyRewardKey), "2026-05-01T00:00:00+02:00");
    EXPECT_EQ(engine::Settings::GetInt(Script::kClaimedKey), 1);
}

TEST_F(DailyRewardTest, AMissedDayStartsTheWeekOver) {
    // The steps share one streak, so their order matters: a reward grows only when the day before
    // was collected.
    struct Step {
        unsigned day;
        int paid;
        const char* why;
    } steps[] = {
        {1, 100, "day 1"},
        {2, 200, "day 2"},
        {3, 300, "day 3"},
        {5, 100, "4 May missed: day 1 again"},
        {6, 200, "the new week goes on"},
        {20, 100, "two weeks away: day 1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        At(2026, 5, s.day);
        EXPECT_EQ(Collect(), s.paid);
    }
}

TEST_F(DailyRewardTest, CheckingAgainBeforeCollectingKeepsTheDay) {
    At(2026, 5, 1);
    ASSERT_EQ(Collect(), 100);
    // Only 20 hours after the first collection. The calendar day decides, not a span of 24 hours.
    At(2026, 5, 2, 8);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(script->CheckDailyReward());
    EXPECT_EQ(script->rewardDaysCount(), 2) << "opening the panel three times loses nothing";
    EXPECT_EQ(Collect(), 200);
    EXPECT_EQ(engine::Settings::GetInt(Script::kRewardDaysKey), 3);
}

TEST_F(DailyRewardTest, AClockSetBackPaysNothingUntilTheDayAfterTheLastCollection) {
    At(2026, 5, 10);
    ASSERT_EQ(Collect(), 100);
    At(2026, 5, 11);
    ASSERT_EQ(Collect(), 200);
    // All three days lie on or before the last collection on the 11th, so none of them pays, even
    // though 18:00 on the 11th is later than that collection.
    for (unsigned day : {9u, 10u, 11u}) {
        SCOPED_TRACE(day);
        At(2026, 5, day, 18);
        EXPECT_FALSE(script->CheckDailyReward());
        EXPECT_EQ(Collect(), 0);
    }
    At(2026, 5, 12, 7);
    // The 12th directly follows the 11th, so day 3 is due. The refused tries in between have not
    // changed the count.
    EXPECT_EQ(Collect(), 300) << "the streak survived the clock's trip back";
}

TEST_F(DailyRewardTest, CalendarDaysAreLocalDays) {
    // 23:30 and 00:30 in Shanghai are 10:30 and 11:30 of one day in New York.
    const DateTime before = sys_days(2026y / 6 / 10) + 15h + 30min;
    const DateTime after = before + 1h;
    struct Case {
        const char* zone;
        bool availableAfter;
    } cases[] = {{"Asia/Shanghai", true}, {"America/New_York", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Clears the first zone's claim and day count, so the second zone starts at day 1 too.
        engine::Settings::DeleteAll();
        // Replaces the fixture's zone for this case only, and is set before the script looks at
        // the clock.
        test::TzScope zone(c.zone);
        clock = before;
        DateTimeText::setClock([this] { return clock; });
        ASSERT_EQ(Collect(), 100);
        clock = after;
        EXPECT_EQ(script->CheckDailyReward(), c.availableAfter);
        // Past local midnight it is day 2 and pays 200; on the same local day the claim still
        // stands and nothing is paid.
        EXPECT_EQ(Collect(), c.availableAfter ? 200 : 0);
    }
}

TEST_F(DailyRewardTest, StoredDayCountsOutsideTheWeekReadAsDayOne) {
    struct Case {
        int stored;
        int reads;
    } cases[] = {{1, 1}, {7, 7}, {8, 1}, {9, 1}, {0, 1}, {-3, 1}};
    // Only 1 to 7 are taken as stored; a value on either side reads as 1, so a damaged count
    // cannot select a reward beyond the week.
    for (const Case& c : cases) {
        engine::Settings::SetInt(Script::kRewardDaysKey, c.stored);
        EXPECT_EQ(script->rewardDaysCount(), c.reads) << c.stored;
    }
    // Here a day outside the week is clamped to the nearest end, unlike the stored count: 0 gives
    // the first reward, 99 the last.
    EXPECT_EQ(script->GetRewardCount(0), 100);
    EXPECT_EQ(script->GetRewardCount(99), 700);
    // The limit follows the list's length: with three rewards a stored 4 is already past the end.
    script->dailyRewardWeek = {5, 6, 7};
    engine::Settings::SetInt(Script::kRewardDaysKey, 4);
    EXPECT_EQ(script->rewardDaysCount(), 1) << "a shorter week wraps after its own last day";
}

TEST_F(DailyRewardTest, AnUnreadableLastDateNeverPaysTwice) {
    At(2026, 5, 1);
    ASSERT_EQ(Collect(), 100);
    // Only the date is damaged. The claimed flag is still 1 from the collection above.
    engine::Settings::SetString(Script::kLastDailyRewardKey, "1/5/2026 12:00:00 AM");
    EXPECT_EQ(Collect(), 0) << "read as collected today, as the flag says";
    At(2026, 5, 2);
    // The unreadable date was taken as 1 May, so 2 May continues the streak with day 2.
    EXPECT_EQ(Collect(), 200);
}

TEST_F(DailyRewardTest, WithoutAProfileNothingIsMarkedCollected) {
    At(2026, 5, 1);
    // From here the profile pointer is dangling, so the test calls ApplyReward itself: Collect()
    // would read the gold through it.
    engine::Object::DestroyImmediate(profile->gameObject());
    ASSERT_EQ(PlayerData::instance, nullptr);
    EXPECT_FALSE(script->ApplyReward());
    // A key that is missing and a key that is not 1 both mean unclaimed.
    EXPECT_FALSE(engine::Settings::HasKey(Script::kClaimedKey) &&
                 engine::Settings::GetInt(Script::kClaimedKey) == 1);
}

TEST_F(DailyRewardTest, TheCountdownRunsToTheNextLocalMidnight) {
    At(2026, 5, 1, 21, 15);
    EXPECT_EQ(script->GetTimeToReward(), seconds(0)) << "a reward is waiting";
    ASSERT_EQ(Collect(), 100);
    // From 21:15 to midnight.
    EXPECT_EQ(script->GetTimeToReward(), 2h + 45min);
    At(2026, 5, 1, 23, 59);
    EXPECT_EQ(script->GetTimeToReward(), 1min);
    At(2026, 4, 29, 23, 0);  // clock set back two days
    // The next reward is due at 00:00 on 2 May. From 23:00 on 29 April that is one hour plus two
    // whole days, 49 hours.
    EXPECT_EQ(script->GetTimeToReward(), 49h);
}

#ifndef NDEBUG
TEST_F(DailyRewardTest, TheDebugButtonsMoveTheDayAndResetTheClaim) {
    // Starting at 22:00, one added hour stays on 1 May and the second reaches 00:00 on 2 May.
    At(2026, 5, 1, 22);
    ASSERT_EQ(Collect(), 100);
    script->OnAddHourClick();
    EXPECT_FALSE(script->IsRewardAvailable()) << "23:00, still the same day";
    script->OnAddHourClick();
    EXPECT_TRUE(script->IsRewardAvailable()) << "past midnight";
    script->OnAddDayClick();
    // It is now 3 May and 2 May went uncollected, so day 1 is paid.
    EXPECT_EQ(Collect(), 100) << "a whole day later the streak is broken";
    script->OnResetClick();
    // The reset drops the claim but keeps the day count, which the last collection moved on to 2.
    EXPECT_EQ(Collect(), 200) << "a reset claim can be collected again today";
}
#endif

TEST(DailyRewardTextTest, ClockShowsWholeHoursAndNeverANegativeSpan) {
    // 3661 seconds are one hour, one minute and one second. Hours do not roll over into days, so
    // 53 hours stay 53.
    struct Case {
        long long secs;
        const char* text;
    } cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {53 * 3600, "53:00:00"}, {-5, "00:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(DailyRewardText::Clock(seconds(c.secs)), c.text) << c.secs;
}

TEST(DailyRewardDiskTest, ACollectionIsWhollyOnDiskAtOnce) {
    test::TzScope tz("UTC0");
    engine::test::TempDir dir("daily");
    DateTimeText::setClock([] { return DateTime(sys_days(2026y / 5 / 1) + 10h); });
    {
        // The store lives in this block only, so it is closed before the same directory is opened
        // again.
        auto store = engine::SettingsStore::OpenFile(dir.path());
        engine::Settings::Use(store.get());
        {
            // The settings are detached before this runtime ends, so its teardown cannot do the
            // saving: what is read back must have been written by ApplyReward().
            engine::Runtime rt;
            PlayerData* pd = test::CreateProfile();
            engine::Template t("DailyReward", [](engine::GameObject& root) { root.AddComponent<Script>(); });
            Script* s = engine::Object::Instantiate(t)->GetComponent<Script>();
            const int before = pd->gold();
            ASSERT_TRUE(s->ApplyReward());
            ASSERT_EQ(pd->gold(), before + 100);
            // Nothing is left for a later save: the store drops unsaved changes when it closes.
            engine::Settings::Use(nullptr);
        }
    }
    auto reopened = engine::SettingsStore::OpenFile(dir.path());
    DateTimeText::setClock(nullptr);
    EXPECT_EQ(reopened->GetInt("money"), 100);
    EXPECT_EQ(reopened->GetInt(Script::kRewardDaysKey), 2);
    EXPECT_EQ(reopened->GetInt(Script::kClaimedKey), 1);
    // Collected at 10:00, stored as the midnight before it, with the zero offset of the zone set
    // above.
    EXPECT_EQ(reopened->GetString(Script::kLastDailyRewardKey), "2026-05-01T00:00:00+00:00");
}

}  // namespace
}  // namespace toyfront
