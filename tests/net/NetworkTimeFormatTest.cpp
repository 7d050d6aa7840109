// Date-time texts of a time endpoint read in two device time zones (TZ): a text with an offset
// names the same moment everywhere, one without is the device's wall-clock time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/WebResponse.h"
#include "game/plugins/NetworkTimeFormat.h"
#include "game/plugins/UTime.h"

namespace toyfront {
namespace {

using namespace std::chrono;

// Sets TZ for one test and puts the previous value back.
class ZoneGuard {
public:
    // getenv's pointer may be invalidated by setenv, so the old value is copied first. tzset makes
    // the C library take up the new zone.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        // An empty _old stands for a variable that wasn't set, so it is removed rather than set to
        // an empty text.
        if (_old.empty())
            unsetenv("TZ");
        else
            setenv("TZ", _old.c_str(), 1);
        tzset();
    }

private:
    std::string _old;
};

// Builds the expected moment by calendar arithmetic alone, so it doesn't depend on TZ or on the
// parser under test.
sys_seconds Utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss);
}

// POSIX zone strings, so no time-zone database is needed: Tokyo (UTC+9, no summer time) and New
// York's rules (UTC-5, UTC-4 in summer).
constexpr const char* kTokyo = "JST-9";
// POSIX offsets count westward, the reverse of the usual sign: JST-9 is nine hours ahead of UTC,
// EST5 five behind. Summer time runs from the second Sunday in March to the first Sunday in
// November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

TEST(NetworkTimeFormat, ReadsTheMomentInEachZone) {
    // Rows with an offset expect the same moment twice: 12:04:05+09:00 and 22:04:05-0500 of the
    // day before are both 03:04:05 UTC. Rows without one differ by zone: 03:04:05 is 18:04:05 UTC
    // of the previous day in Tokyo, 08:04:05 in a New York winter and 07:04:05 in summer.
    struct Row {
        const char* text;
        sys_seconds tokyo;    // the moment read with the device in Tokyo
        sys_seconds newYork;  // ... in New York
        const char* why;
    } rows[] = {
        {"2026-01-02T03:04:05Z", Utc(2026, 1, 2, 3, 4, 5), Utc(2026, 1, 2, 3, 4, 5), "UTC: same everywhere"},
        {"2026-01-02T03:04:05.987Z", Utc(2026, 1, 2, 3, 4, 5), Utc(2026, 1, 2, 3, 4, 5), "fraction dropped"},
        {"2026-01-02T12:04:05+09:00", Utc(2026, 1, 2, 3, 4, 5), Utc(2026, 1, 2, 3, 4, 5),
         "offset with colon"},
        {"2026-01-01T22:04:05-0500", Utc(2026, 1, 2, 3, 4, 5), Utc(2026, 1, 2, 3, 4, 5),
         "offset without colon"},
        {"  2026-01-02 03:04:05z\r\n", Utc(2026, 1, 2, 3, 4, 5), Utc(2026, 1, 2, 3, 4, 5),
         "space, lower z, CRLF"},
        {"Fri, 02 Jan 2026 03:04:05 GMT", Utc(2026, 1, 2, 3, 4, 5), Utc(2026, 1, 2, 3, 4, 5), "HTTP date"},
        {"2026-01-02T03:04:05", Utc(2026, 1, 1, 18, 4, 5), Utc(2026, 1, 2, 8, 4, 5),
         "no offset: local winter"},
        {"2026-07-02T03:04:05", Utc(2026, 7, 1, 18, 4, 5), Utc(2026, 7, 2, 7, 4, 5),
         "no offset: NY summer time"},
        {"2026-01-02", Utc(2026, 1, 1, 15, 0, 0), Utc(2026, 1, 2, 5, 0, 0), "a date alone: local midnight"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        for (const auto& [zone, expected] : {std::pair{kTokyo, r.tokyo}, std::pair{kNewYork, r.newYork}}) {
            // Made anew in each pass, so the zone is back to its previous value before the next
            // one is set.
            ZoneGuard guard(zone);
            std::string error;
            const auto got = NetworkTimeFormat::Parse(r.text, error);
            ASSERT_TRUE(got.has_value()) << zone << ": " << error;
            // Compared as text, so a failure prints two readable dates.
            EXPECT_EQ(NetworkTimeFormat::FormatUtc(*got), NetworkTimeFormat::FormatUtc(expected)) << zone;
        }
    }
}

// The reasons separate three cases: nothing but white space, a text of the wrong shape, and the
// right shape with impossible values. February 30 and hour 24 belong to the last; a one-digit
// month, trailing words and an offset of +15:00 count as the wrong shape.
TEST(NetworkTimeFormat, RefusesWhatIsNoDateWithAReason) {
    ZoneGuard guard(kTokyo);
    struct Row {
        const char* text;
        const char* reasonPart;
    } rows[] = {
        {"", "empty"},
        {" \r\n", "empty"},
        {"hello", "not a date"},
        {"<html>503 Service Unavailable</html>", "not a date"},
        {"2026-13-01T00:00:00Z", "no real date"},
        {"2026-02-30T00:00:00Z", "no real date"},
        {"2026-01-02T24:00:00Z", "no real date"},
        {"2026-01-02T03:04:05Z trailing", "not a date"},
        {"2026-01-02T03:04:05+15:00", "not a date"},
        {"2026-1-2T03:04:05Z", "not a date"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string error;
        EXPECT_FALSE(NetworkTimeFormat::Parse(r.text, error).has_value());
        // Only a part of the message is matched, so its wording can grow without breaking the
        // test.
        EXPECT_NE(error.find(r.reasonPart), std::string::npos) << error;
    }
}

// One moment is shown on both clocks: 03:04:05 UTC is 12:04:05 in Tokyo. MinValue, which failed
// answers carry as their time, is the first second of year 1.
TEST(NetworkTimeFormat, ShowsUniversalAndLocalClocks) {
    ZoneGuard guard(kTokyo);
    const sys_seconds t = Utc(2026, 1, 2, 3, 4, 5);
    EXPECT_EQ(NetworkTimeFormat::FormatUtc(t), "2026-01-02 03:04:05");
    EXPECT_EQ(NetworkTimeFormat::FormatLocal(t), "2026-01-02 12:04:05");
    EXPECT_EQ(NetworkTimeFormat::FormatUtc(NetworkTimeFormat::MinValue()), "0001-01-01 00:00:00");
}

// The endpoint's answer turned into the callback's three values, without a network.
TEST(NetworkTimeAnswer, SuccessOnlyForAParsableBody) {
    // The second row's body has no offset and is read in the device's zone, so the zone is pinned
    // here.
    ZoneGuard guard(kNewYork);
    struct Row {
        bool ok;
        const char* body;
        const char* error;
        bool success;
        const char* errorPart;
    } rows[] = {
        {true, "2026-01-02T03:04:05Z", "", true, ""},
        {true, "2026-01-02T03:04:05", "", true, ""},
        {true, "", "", false, "empty"},
        {true, "not a time", "", false, "not a date"},
        {false, "", "HTTP status 500", false, "500"},
        {false, "", "timed out", false, "timed out"},
    };
    // A response that is not ok passes its own error on, while an ok one with a bad body gets the
    // parser's reason.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.body);
        engine::WebResponse response;
        response.ok = r.ok;
        response.body = r.body;
        response.error = r.error;
        int calls = 0;
        // The callback's arguments follow a fixed pattern: success comes with an empty error and a
        // real time, failure with a reason and MinValue.
        UTime::HandleTimeAnswer(response, [&](bool success, const std::string& error, sys_seconds t) {
            ++calls;
            EXPECT_EQ(success, r.success);
            if (success) {
                EXPECT_TRUE(error.empty());
                EXPECT_GT(t, NetworkTimeFormat::MinValue());
            } else {
                EXPECT_NE(error.find(r.errorPart), std::string::npos) << error;
                EXPECT_EQ(t, NetworkTimeFormat::MinValue());
            }
        });
        // The count is read right after the call, so the callback must have run inside it, exactly
        // once. Without this check, a callback that never ran would pass the test unnoticed.
        EXPECT_EQ(calls, 1);
    }
}

}  // namespace
}  // namespace toyfront
