// The coins-stamina-levels store: lazy reads, write-through saves, the stamina regeneration on an
// injected wall clock, and the stamina rule of the play buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "PanelFixture.h"
#include "engine/core/Log.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/BrawnPanel.h"

namespace toyfront::test {
namespace {

namespace chr = std::chrono;

// The store is a single shared instance that takes the time from its clock member. The fixture
// replaces that clock, so a test decides how much time has passed between a stamp and a tick.
class BrawnManagerTest : public PanelFixture {
protected:
    // Gives each test a known time before its body runs, so none depends on the machine's clock.
    BrawnManagerTest() { SetNow("2024-03-10 12:00:00"); }
    BrawnManager& store() { return BrawnManager::Instance(); }
    void SetNow(const std::string& text) {
        auto t = BrawnManager::ParseStamp(text);
        ASSERT_TRUE(t) << text;
        // The time is captured by value, so the clock stands still until the next SetNow.
        // Dereferencing it is fine because the assertion above has already ruled out an empty
        // result.
        store().clock = [t] { return *t; };
    }
};

TEST_F(BrawnManagerTest, RegenerationCreditsWholePeriodsUpToTheCap) {
    // A period is 300 s and the cap is 10. Nothing is credited until the span exceeds one period;
    // then it is the whole periods in it: 650 / 300 gives 2, and 9 + 2 is cut to 10. wantCredited
    // is the count before the cap, which is why three hours give 36.
    struct Row {
        int brawns;
        const char* stamp;
        const char* now;
        int wantBrawns;
        int wantCredited;
        long long wantSpan;  // seconds
        const char* why;
    } rows[] = {
        {9, "2024-03-10 11:49:10", "2024-03-10 12:00:00", 10, 2, 650, "two periods, capped at 10, 50 s lost"},
        {4, "2024-03-10 11:55:01", "2024-03-10 12:00:00", 4, 0, 299, "just under a period"},
        {4, "2024-03-10 11:55:00", "2024-03-10 12:00:00", 4, 0, 300, "exactly a period is not more than one"},
        {4, "2024-03-10 11:54:59", "2024-03-10 12:00:00", 5, 1, 301, "just over a period"},
        {15, "2024-03-10 11:54:59", "2024-03-10 12:00:00", 10, 1, 301,
         "a reward above the cap comes down to it"},
        {15, "2024-03-10 11:58:00", "2024-03-10 12:00:00", 15, 0, 120, "no credit: stays above the cap"},
        {0, "2024-03-10 09:00:00", "2024-03-10 12:00:00", 10, 36, 10800, "three hours away"},
        {2, "2024-02-29 23:58:00", "2024-03-01 00:03:01", 3, 1, 301, "over midnight and a leap day"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        store().setBrawns(r.brawns);
        store().setGetBrawnsTime(r.stamp);
        SetNow(r.now);
        const BrawnManager::Regeneration tick = store().TickRegeneration();
        EXPECT_EQ(tick.span.count(), r.wantSpan);
        EXPECT_EQ(tick.credited, r.wantCredited);
        EXPECT_EQ(store().Brawns(), r.wantBrawns);
        EXPECT_EQ(engine::Settings::GetInt("KorvessaBrawns"), r.wantBrawns) << "written through";
        // The stamp moves to the present only with a credit. Without one it has to stay, or
        // frequent ticks would keep pushing the next point away.
        const std::string wantStamp = r.wantCredited > 0 ? r.now : r.stamp;
        EXPECT_EQ(store().GetBrawnsTime(), wantStamp);
        EXPECT_EQ(engine::Settings::GetString("KorvessaBrawnsTime"), wantStamp);
    }
}

TEST_F(BrawnManagerTest, TheRestOfAPeriodIsDroppedAtACredit) {
    store().setBrawns(3);
    store().setGetBrawnsTime("2024-03-10 12:00:00");
    // The credit moves the stamp to 12:09:59 and not to 12:05:00. Had the 299 s been kept, the
    // next tick at 12:14:59 would see 599 s and credit a point; it sees exactly 300 and gives
    // none.
    SetNow("2024-03-10 12:09:59");  // 599 s: one period and 299 s
    EXPECT_EQ(store().TickRegeneration().credited, 1);
    SetNow("2024-03-10 12:14:59");  // 300 s after the new stamp, 899 s after the old one
    EXPECT_EQ(store().TickRegeneration().credited, 0);
    SetNow("2024-03-10 12:15:00");
    EXPECT_EQ(store().TickRegeneration().credited, 1);
    EXPECT_EQ(store().Brawns(), 5);
}

TEST_F(BrawnManagerTest, AStampThatCannotBeCountedFromStartsTheTimerAgain) {
    struct Row {
        const char* stamp;
        const char* why;
    } rows[] = {
        {"", "never written"},
        {"yesterday", "not a date"},
        {"2024-02-30 10:00:00", "no such day"},
        {"2024-03-10 11:00:00 ", "trailing junk"},
        {"2024-03-10 24:00:00", "no such hour"},
        {"2024-03-10 13:00:00", "in the future: the clock was set back"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        store().setBrawns(4);
        // Written past the setter, straight into the settings, so the store has to deal with text
        // it did not produce.
        engine::Settings::SetString("KorvessaBrawnsTime", r.stamp);
        // An emptied copy in memory makes the store read the stamp from the settings again.
        store().getBrawnsTime.clear();  // as a fresh run would find it
        const BrawnManager::Regeneration tick = store().TickRegeneration();
        EXPECT_EQ(tick.credited, 0);
        EXPECT_EQ(tick.span.count(), 0);
        EXPECT_EQ(store().Brawns(), 4);
        // This is the time set in the fixture's constructor: the bad stamp is replaced with the
        // present, and counting begins from there.
        EXPECT_EQ(engine::Settings::GetString("KorvessaBrawnsTime"), "2024-03-10 12:00:00");
    }
}

TEST_F(BrawnManagerTest, TimerShowsMinuteAndSecondComponentsWithoutLeadingZeros) {
    // Minutes are the component within the hour, so whole hours vanish: 3725 s is 1 h 2 min 5 s
    // and shows as 2:5.
    struct Row {
        long long seconds;
        const char* want;
    } rows[] = {
        {0, "0:0"}, {7, "0:7"}, {247, "4:7"}, {299, "4:59"}, {650, "10:50"}, {3725, "2:5"},  // 1 h 2 min 5 s
    };
    for (const Row& r : rows)
        EXPECT_EQ(BrawnManager::FormatTimer(chr::seconds(r.seconds)), r.want) << r.seconds;
}

TEST_F(BrawnManagerTest, StampTextReadsBackAsTheSameTime) {
    for (const char* text : {"2024-03-10 12:00:00", "1999-12-31 23:59:59", "2024-02-29 00:00:00"}) {
        auto t = BrawnManager::ParseStamp(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(BrawnManager::FormatStamp(*t), text);
    }
    // The present is in whole seconds, as the text is, so nothing is lost on the way. A failed
    // parse would give an empty optional, which never equals a time.
    const chr::local_seconds now = BrawnManager::SystemNow();
    EXPECT_EQ(BrawnManager::ParseStamp(BrawnManager::FormatStamp(now)), now);
}

TEST_F(BrawnManagerTest, ValuesComeFromTheStoreOnFirstUse) {
    // Set before the first getter is called, because a value already read would come from memory.
    engine::Settings::SetInt("KorvessaCoins", 50);
    engine::Settings::SetInt("KorvessaBrawns", 3);
    engine::Settings::SetInt("KorvessaLevels", 7);
    engine::Settings::SetString("KorvessaBrawnsTime", "2024-03-10 11:00:00");
    EXPECT_EQ(store().Coins(), 50);
    EXPECT_EQ(store().Brawns(), 3);
    EXPECT_EQ(store().Levels(), 7);
    EXPECT_EQ(store().GetBrawnsTime(), "2024-03-10 11:00:00");
    // The mode and level start at 1 without any settings entry having been written for them.
    EXPECT_EQ(store().tempModeId, 1);
    EXPECT_EQ(store().tempLevelId, 1);
}

TEST_F(BrawnManagerTest, AbsentKeysReadAsZeroAndEmpty) {
    EXPECT_EQ(store().Coins(), 0);
    EXPECT_EQ(store().Brawns(), 0);
    EXPECT_EQ(store().Levels(), 0);
    EXPECT_EQ(store().GetBrawnsTime(), "");
}

TEST_F(BrawnManagerTest, EveryChangeIsSavedAtOnce) {
    // A file store drops what was not saved when it closes: what survives was saved.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("toyfront-brawns-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto file = engine::SettingsStore::OpenFile(dir);
    // Use gets a bare pointer, so file has to stay alive until the settings are pointed elsewhere.
    engine::Settings::Use(file.get());

    store().setCoins(100);
    store().AddCoins(20);
    // 100 + 20 - 150 leaves -30.
    store().DelCoins(150);
    store().setBrawns(8);
    store().AddBrawns(10);
    store().NextLevel();
    store().setGetBrawnsTime("2024-03-10 12:00:00");
    EXPECT_EQ(store().Coins(), -30) << "spending is not checked here";
    EXPECT_EQ(store().Brawns(), 18) << "rewards are not capped";

    // Detached before the store is closed, so that the settings do not point at a destroyed
    // object. Reopening then reads only what reached the disk.
    engine::Settings::Use(nullptr);
    file.reset();
    auto reopened = engine::SettingsStore::OpenFile(dir);
    EXPECT_EQ(reopened->GetInt("KorvessaCoins"), -30);
    EXPECT_EQ(reopened->GetInt("KorvessaBrawns"), 18);
    EXPECT_EQ(reopened->GetInt("KorvessaLevels"), 1) << "absent reads 0, one more is 1";
    EXPECT_EQ(reopened->GetString("KorvessaBrawnsTime"), "2024-03-10 12:00:00");
    reopened.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(BrawnManagerTest, SumsBeyondTheIntRangeStopAtTheLimit) {
    engine::LogCapture log;
    store().setCoins(10);
    // 10 + INT_MAX does not fit in an int, and overflowing a signed int is undefined in C++, so
    // the sum has to be limited and not just added.
    store().AddCoins(INT_MAX);
    EXPECT_EQ(store().Coins(), INT_MAX);
    store().setCoins(-10);
    // -10 - INT_MAX is -2147483657, nine below INT_MIN, so this one stops at the lower end.
    store().DelCoins(INT_MAX);
    EXPECT_EQ(store().Coins(), INT_MIN);
    store().setBrawns(5);
    store().AddBrawns(INT_MAX);
    EXPECT_EQ(store().Brawns(), INT_MAX);
    EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(BrawnManagerTest, PlayingCostsOneStaminaOrOpensTheStaminaPanel) {
    struct Row {
        int brawns;
        bool wantPlay;
        int wantBrawns;
        const char* why;
    } rows[] = {
        {0, false, 0, "none left: the pop-up instead"},
        {-2, false, -2, "below zero counts as none"},
        {1, true, 0, "the last point"},
        {18, true, 17, "above the cap after a reward"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        store().setBrawns(r.brawns);
        // True means one point was taken and play may begin. False leaves the count as it was and
        // puts a BrawnPanel in panelDic.
        EXPECT_EQ(store().SpendBrawnToPlay(), r.wantPlay);
        EXPECT_EQ(store().Brawns(), r.wantBrawns);
        EXPECT_EQ(ui().panelDic.count("BrawnPanel"), r.wantPlay ? 0u : 1u);
        // The panel from a refused row has to go at once, object and entry both. Left in place, it
        // would be counted in the rows that expect none.
        if (auto it = ui().panelDic.find("BrawnPanel"); it != ui().panelDic.end()) {
            engine::Object::DestroyImmediate(it->second->gameObject());
            ui().panelDic.clear();
        }
    }
}

}  // namespace
}  // namespace toyfront::test
