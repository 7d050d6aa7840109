// The sign-in sheet over a clock the test sets: what each entry shows, what each press pays and
// that no day is paid twice, whatever the clock does.
#include <gtest/gtest.h>

#include <string>

#include "game/panels/SignPanel.h"
#include "tests/rewards/RewardFixture.h"

namespace toyfront {
namespace {

using engine::Settings;

class SignPanelTest : public test::RewardFixture {
protected:
    SignPanel* Open() {
        SignPanel* p = ui().ShowPanel<SignPanel>();
        Frames(1);  // Init
        return p;
    }
    // Closes the sheet (its exit ends and it is destroyed) and opens a fresh one, as the player
    // coming back to it later does.
    SignPanel* Reopen() {
        ui().HidePanel<SignPanel>();
        Frames(45);
        EXPECT_EQ(ui().panelDic.count("SignPanel"), 0u);
        return Open();
    }
    // One letter per entry: T today's sign-in offered, S signed, L locked, M missed (make-up
    // offered), - nothing shown.
    static std::string Drawn(SignPanel* p) {
        std::string out;
        for (auto& ref : p->checkInButtons) {
            engine::Transform* t = ref->transform();
            auto on = [&](int c) { return t->GetChild(c)->gameObject()->activeSelf(); };
            const bool makeUp = t->Find("MakeUp")->gameObject()->activeSelf();
            char c = '-';
            if (on(SignPanel::kSignTodayChild)) c = 'T';
            if (on(SignPanel::kSignedChild)) c = 'S';
            if (on(SignPanel::kLockedChild)) c = 'L';
            if (makeUp) c = c == '-' ? 'M' : '?';
            out += c;
        }
        return out;
    }
    void Day(int y, unsigned m, unsigned d, int hour = 12, int minute = 0) { SetNow(y, m, d, hour, minute); }
    void PressToday(SignPanel* p) { p->Sign(p->diffDay + 1); }
};

TEST_F(SignPanelTest, FirstDayOffersEntryOnePaysOnceAndTheSecondPressOnlySaysSo) {
    SignPanel* p = Open();
    EXPECT_EQ(Drawn(p), "TLLLLLL");
    PressToday(p);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Drawn(p), "SLLLLLL");
    EXPECT_EQ(Settings::GetString("checkDay"), "2026-03-14");
    EXPECT_EQ(Settings::GetInt("checkDayCount"), 1);

    host->ClearCalls();
    PressToday(p);
    PressToday(p);
    EXPECT_EQ(Coins(), 200) << "a repeated tap pays nothing";
    EXPECT_EQ(host->ParametersOf("ADShowAlert"), (std::vector<std::string>{"Signed in!", "Signed in!"}));
    EXPECT_EQ(Drawn(Reopen()), "SLLLLLL") << "signed entries show their mark after every opening";
}

// The calendar day turns at local midnight, whatever the date: each row signs on its first day
// late in the evening and comes back just after midnight.
TEST_F(SignPanelTest, TheNextEntryOpensAtLocalMidnight) {
    struct Row {
        const char* why;
        int y1;
        unsigned m1, d1;
        int y2;
        unsigned m2, d2;
    } rows[] = {
        {"plain midnight", 2026, 3, 14, 2026, 3, 15},
        {"month end", 2026, 1, 31, 2026, 2, 1},
        {"end of a short February", 2027, 2, 28, 2027, 3, 1},
        {"leap day", 2028, 2, 28, 2028, 2, 29},
        {"year end", 2026, 12, 31, 2027, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Settings::DeleteAll();
        BrawnManager::Instance().coins = 0;
        Day(r.y1, r.m1, r.d1, 23, 59);
        SignPanel* p = Reopen();
        PressToday(p);
        ASSERT_EQ(Coins(), 200);
        Day(r.y1, r.m1, r.d1, 23, 59);
        EXPECT_EQ(Drawn(Reopen()), "SLLLLLL") << "still the first day a minute before midnight";
        Day(r.y2, r.m2, r.d2, 0, 1);
        p = Reopen();
        EXPECT_EQ(p->diffDay, 1);
        EXPECT_EQ(Drawn(p), "STLLLLL");
        PressToday(p);
        EXPECT_EQ(Coins(), 600) << "entry 2 pays 400";
    }
}

TEST_F(SignPanelTest, MissedDaysAreMadeUpByVideoAndPayTheirOwnEntry) {
    Day(2026, 3, 14);
    PressToday(Open());
    Day(2026, 3, 17);
    SignPanel* p = Reopen();
    EXPECT_EQ(Drawn(p), "SMMTLLL") << "three days later entry 4 is today, 2 and 3 are missed";

    // A failed video pays nothing and says why.
    host->ClearCalls();
    p->BuSign(2);
    EXPECT_EQ(host->ParametersOf("TestADShowVideo"), (std::vector<std::string>{"sign"}));
    AnswerVideo(false);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(host->ParametersOf("ADShowAlert").back(),
              "Only by watching the complete video can the endorsement be successful!");

    // A watched one pays the day's own coins, once, however often the host repeats itself.
    p->BuSign(2);
    AnswerVideo(true);
    AnswerVideo(true);
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(Drawn(p), "SSMTLLL");
    p->BuSign(3);
    p->BuSign(3);  // a second tap before the answer: the one waiting callback is replaced
    AnswerVideo(true);
    EXPECT_EQ(Coins(), 1200);
    PressToday(p);
    EXPECT_EQ(Coins(), 1900) << "today's entry 4 pays 700";
    EXPECT_EQ(Drawn(Reopen()), "SSSSLLL");
    EXPECT_EQ(Settings::GetInt("checkDayCount"), 2) << "make-ups are not counted as same-day sign-ins";
}

TEST_F(SignPanelTest, OnlyAMissedDayOfThisSheetCanBeMadeUp) {
    Day(2026, 3, 14);
    PressToday(Open());
    Day(2026, 3, 16);
    SignPanel* p = Reopen();
    host->ClearCalls();
    for (int day : {1, 3, 4, 7, 0, 8}) p->BuSign(day);  // signed, today, days to come, out of range
    EXPECT_EQ(host->CountOf("TestADShowVideo"), 0);

    // The answer comes after the sheet has been renewed: the old day no longer pays.
    p->BuSign(2);
    Day(2026, 3, 30);
    p = Reopen();
    AnswerVideo(true);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Drawn(p), "TLLLLLL");
}

TEST_F(SignPanelTest, AWeekPaysTheTableAndTheDayAfterStartsANewSheet) {
    int expected = 0;
    for (int i = 0; i < 7; ++i) {
        Day(2026, 3, 14 + i, 9);
        SignPanel* p = Reopen();
        EXPECT_EQ(p->diffDay, i);
        PressToday(p);
        expected += SignPanel::RewardOf(i);
        EXPECT_EQ(Coins(), expected) << "day " << i + 1;
    }
    EXPECT_EQ(expected, 200 + 400 + 600 + 700 + 900 + 1000 + 5000);
    Day(2026, 3, 21, 9);
    SignPanel* p = Reopen();
    EXPECT_EQ(Drawn(p), "TLLLLLL") << "day 8 is the first day of a new sheet";
    PressToday(p);
    EXPECT_EQ(Coins(), expected + 200);
    EXPECT_EQ(Settings::GetString("checkDay"), "2026-03-21");
}

TEST_F(SignPanelTest, AGapOfManyDaysStartsANewSheet) {
    Day(2026, 3, 14);
    PressToday(Open());
    Day(2026, 6, 1);
    SignPanel* p = Reopen();
    EXPECT_EQ(p->diffDay, 0);
    EXPECT_EQ(Drawn(p), "TLLLLLL");
    PressToday(p);
    EXPECT_EQ(Coins(), 400);
}

// A clock set back never pays a day twice and never loses what was signed.
TEST_F(SignPanelTest, AClockSetBackPaysNothingTwiceAndKeepsTheSheet) {
    Day(2026, 3, 14);
    PressToday(Open());
    Day(2026, 3, 17);
    PressToday(Reopen());
    ASSERT_EQ(Coins(), 900);

    struct Row {
        const char* why;
        int y;
        unsigned m, d;
        const char* drawn;
    } rows[] = {
        {"back one day, onto a missed day", 2026, 3, 16, "SMTSLLL"},
        {"back to the first day", 2026, 3, 14, "SLLSLLL"},
        {"back before the first day", 2026, 3, 10, "SLLSLLL"},
        {"back a year", 2025, 3, 17, "SLLSLLL"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Day(r.y, r.m, r.d);
        SignPanel* p = Reopen();
        EXPECT_EQ(Drawn(p), r.drawn);
        PressToday(p);
        PressToday(p);
        EXPECT_EQ(Coins(), 900) << "nothing paid again";
    }
    Day(2026, 3, 17);
    EXPECT_EQ(Drawn(Reopen()), "SMMSLLL") << "the sheet as it was";
    Day(2026, 3, 18);
    SignPanel* p = Reopen();
    PressToday(p);
    EXPECT_EQ(Coins(), 1800) << "the next real day pays entry 5 (900)";
}

TEST_F(SignPanelTest, ADamagedFirstDayStartsANewSheetInsteadOfFailing) {
    Settings::SetInt("checkDayCount", 3);
    Settings::SetString("checkDay", "14/03/2026");
    Settings::SetInt("CheckInRecord0", 2);
    SignPanel* p = Open();
    EXPECT_EQ(Drawn(p), "TLLLLLL");
    PressToday(p);
    EXPECT_EQ(Coins(), 200);
}

TEST(SignPanelDays, DatesReadBackOnlyWhenTheyAreRealDays) {
    using namespace std::chrono;
    EXPECT_EQ(SignPanel::ParseDay("2028-02-29"), local_days(year(2028) / 2 / 29));
    for (const char* bad : {"2027-02-29", "2026-13-01", "2026-3-14", "", "2026-03-14x", "abcd-ef-gh"})
        EXPECT_FALSE(SignPanel::ParseDay(bad)) << bad;
    EXPECT_EQ(SignPanel::FormatDay(local_days(year(2026) / 1 / 5) + hours(23)), "2026-01-05");
}

}  // namespace
}  // namespace toyfront
