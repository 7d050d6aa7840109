// The typed settings front: defaults stored on first read, every write on disk at once, and the
// stored date-time form that reads back to the same moment in any zone.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/profile/DateTimeText.h"
#include "game/profile/StoredSettingsEx.h"
#include "tests/plugins/TzScope.h"
#include "tests/support/TempDir.h"

namespace toyfront {
namespace {

using engine::Settings;
using engine::SettingsStore;
using namespace std::chrono;

// Checks the typed settings layer over an in-memory store, over a file that is closed and
// reopened, and with dates under changing time zones. Many tests write through one layer and read
// through the other, so both the returned value and its stored form are seen. Settings works on
// one current store for the whole process, so each test installs its own and detaches it before
// that store is destroyed. The date tests fix the zone first, because the local offset becomes
// part of the stored text.
class StoredSettingsExTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Use(store.get()); }
    void TearDown() override { Settings::Use(nullptr); }
    std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
};

TEST_F(StoredSettingsExTest, GettersStoreTheirDefaultOnFirstRead) {
    EXPECT_EQ(StoredSettingsEx::GetInt("i", 7), 7);
    EXPECT_EQ(StoredSettingsEx::GetInt("i", 9), 7) << "the first default was stored";
    EXPECT_FLOAT_EQ(StoredSettingsEx::GetFloat("f", 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(StoredSettingsEx::GetFloat("f", 0.f), 2.5f);
    EXPECT_EQ(StoredSettingsEx::GetString("s", "first"), "first");
    EXPECT_EQ(StoredSettingsEx::GetString("s", "second"), "first");
    EXPECT_TRUE(Settings::HasKey("i"));
    // Read through the plain layer, to show that the 7 really reached the store and was not just
    // handed back.
    EXPECT_EQ(Settings::GetInt("i"), 7);
}

TEST_F(StoredSettingsExTest, BoolIsStoredAsOneOrZero) {
    EXPECT_TRUE(StoredSettingsEx::GetBool("k", true));
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Settings::GetInt("k", -1), 1);
    EXPECT_TRUE(StoredSettingsEx::GetBool("k", false)) << "the stored 1 wins over a later default";

    StoredSettingsEx::SetBool("k", false);
    EXPECT_EQ(Settings::GetInt("k", -1), 0);
    EXPECT_FALSE(StoredSettingsEx::GetBool("k", true));

    Settings::SetInt("odd", 2);
    EXPECT_FALSE(StoredSettingsEx::GetBool("odd", true)) << "only 1 means true";
}

TEST_F(StoredSettingsExTest, AKeyOfAnotherTypeIsNotOverwritten) {
    Settings::SetString("mixed", "text");
    // The caller gets its default back, but unlike with a missing key nothing is stored, so the
    // text survives.
    EXPECT_EQ(StoredSettingsEx::GetInt("mixed", 4), 4);
    EXPECT_EQ(Settings::GetString("mixed"), "text");
}

TEST(StoredSettingsExDiskTest, EveryWriteAndEveryStoredDefaultIsOnDiskAtOnce) {
    engine::test::TempDir dir("storedsettings");
    {
        auto store = SettingsStore::OpenFile(dir.path());
        Settings::Use(store.get());
        StoredSettingsEx::SetInt("coins", 300);
        StoredSettingsEx::SetBool("claimed", true);
        // A read of a missing key counts as a write here: its default must reach the disk too.
        EXPECT_EQ(StoredSettingsEx::GetString("day", "first"), "first");
        StoredSettingsEx::SetFloat("volume", 0.25f);
        // Detached before the block ends, because the store is destroyed there and Settings would
        // be left pointing at it.
        Settings::Use(nullptr);
        // The store drops unsaved changes when it closes: what survives was written at once.
    }
    auto reopened = SettingsStore::OpenFile(dir.path());
    EXPECT_EQ(reopened->GetInt("coins"), 300);
    EXPECT_EQ(reopened->GetInt("claimed"), 1);
    EXPECT_EQ(reopened->GetString("day"), "first");
    EXPECT_FLOAT_EQ(reopened->GetFloat("volume"), 0.25f);
}

TEST_F(StoredSettingsExTest, DateTimeRoundTripsWithoutFractionsInTwoZones) {
    // The 750 ms are there to be lost: the stored text holds whole seconds, so 06:10:54 comes
    // back.
    const DateTime moment = sys_days(2026y / 12 / 26) + 6h + 10min + 54s + 750ms;
    // One zone level with UTC, one ahead and one behind. The same moment is 14:10:54 in Shanghai
    // and 01:10:54 in New York, yet each must read back equal.
    for (const char* zone : {"UTC0", "Asia/Shanghai", "America/New_York"}) {
        SCOPED_TRACE(zone);
        test::TzScope tz(zone);
        StoredSettingsEx::SetDateTime("when", moment);
        EXPECT_EQ(StoredSettingsEx::GetDateTime("when", DateTime{}), floor<seconds>(moment));
    }
}

TEST_F(StoredSettingsExTest, AStoredDateReadsAsTheSameMomentAfterTheZoneChanged) {
    const DateTime moment = sys_days(2026y / 7 / 1) + 23h + 30min;
    {
        test::TzScope tz("Asia/Shanghai");
        StoredSettingsEx::SetDateTime("when", moment);
        // 23:30 UTC plus 8 hours is 07:30 on the next day, so even the stored date differs from
        // the UTC one.
        EXPECT_EQ(Settings::GetString("when"), "2026-07-02T07:30:00+08:00");
    }
    test::TzScope tz("America/New_York");
    // The offset in the text decides, not the current zone: taken as New York summer time, 07:30
    // would be 11:30 UTC.
    EXPECT_EQ(StoredSettingsEx::GetDateTime("when", DateTime{}), moment);
}

TEST_F(StoredSettingsExTest, AMissingDateStoresTheDefault) {
    test::TzScope tz("UTC0");
    const DateTime fallback = sys_days(2025y / 1 / 2) + 3h;
    EXPECT_EQ(StoredSettingsEx::GetDateTime("absent", fallback), fallback);
    // The default is stored in the same text form as a written date, here with the offset of UTC.
    EXPECT_EQ(Settings::GetString("absent"), "2025-01-02T03:00:00+00:00");
}

TEST_F(StoredSettingsExTest, AnUnreadableStoredDateIsReplacedByTheDefaultWithALogLine) {
    test::TzScope tz("UTC0");
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        // The line arrives as a view, so it is copied into a string to be kept after the callback
        // returns.
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    Settings::SetString("when", "26.12.2026 06:10:54");  // a culture-formatted text of an old build
    const DateTime fallback = sys_days(2025y / 1 / 2);
    // A text that does not parse is overwritten by the default, whereas an integer read of a text
    // key leaves the text alone.
    EXPECT_EQ(StoredSettingsEx::GetDateTime("when", fallback), fallback);
    EXPECT_EQ(Settings::GetString("when"), "2025-01-02T00:00:00+00:00");
    // The sink refers to local variables, so it must be removed before they go out of scope.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("26.12.2026"), std::string::npos);
}

TEST(DateTimeTextTest, ParsesTheStoredFormAndNearVariants) {
    test::TzScope tz("Asia/Shanghai");  // +08:00 all year, so local texts have a known offset
    // Each accepted text below names this one moment: 20:00 at +08:00, 07:00 at -05:00, and 20:00
    // without an offset, read as Shanghai time.
    const DateTime noonUtc = sys_days(2026y / 3 / 1) + 12h;
    struct Case {
        const char* text;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {"2026-03-01T20:00:00+08:00", true, "the stored form"},
        {"2026-03-01T12:00:00Z", true, "UTC designator"},
        {"2026-03-01T12:00:00.987Z", true, "fraction dropped"},
        {"2026-03-01T07:00:00-0500", true, "offset without colon"},
        {"2026-03-01 20:00:00", true, "no offset: local civil time"},
        {"", false, "empty"},
        {"2026-02-30T12:00:00Z", false, "no such day"},
        {"2026-03-01T24:00:00Z", false, "hour out of range"},
        {"2026-03-01T12:60:00Z", false, "minute out of range"},
        {"2026-03-01T12:00:00+08:00junk", false, "trailing text"},
        {"2026-03-01T12:00:00+8", false, "short offset"},
        {"01/03/2026 12:00:00", false, "culture form"},
        {"2026-03-01T12:00:00.Z", false, "empty fraction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " (" + c.why + ")");
        const auto parsed = DateTimeText::Parse(c.text);
        // Fatal, so the value is never read from an empty result.
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*parsed, noonUtc);
        }
    }
}

TEST(DateTimeTextTest, LocalCalendarDaysFollowTheZone) {
    // 16:30 UTC is still 26 December in New York but already 27 December in Shanghai.
    const DateTime t = sys_days(2026y / 12 / 26) + 16h + 30min;
    // Days since 1 January 1970, the scale that LocalDayNumber is compared on.
    const long utcDay = sys_days(2026y / 12 / 26).time_since_epoch().count();
    {
        test::TzScope tz("America/New_York");
        EXPECT_EQ(DateTimeText::LocalDayNumber(t), utcDay);
        // The day starts at local midnight, which is 05:00 UTC in New York.
        EXPECT_EQ(DateTimeText::Format(DateTimeText::StartOfDay(t)), "2026-12-26T00:00:00-05:00");
    }
    {
        test::TzScope tz("Asia/Shanghai");
        EXPECT_EQ(DateTimeText::LocalDayNumber(t), utcDay + 1);
        // Shanghai's 27 December began at 16:00 UTC on the 26th, half an hour before t.
        EXPECT_EQ(DateTimeText::Format(DateTimeText::StartOfDay(t)), "2026-12-27T00:00:00+08:00");
    }
}

}  // namespace
}  // namespace toyfront
