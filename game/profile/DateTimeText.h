#pragma once
// The one text form of a moment that the game stores: local civil time with its offset from
// UTC, whole seconds, "2026-12-26T06:10:54+01:00" (ISO 8601). It reads back to the same moment
// whatever the interface language or the device's time zone, so a stored date survives a
// change of either. Also the local calendar helpers the day-based rewards reason with.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace toyfront {

using DateTime = std::chrono::system_clock::time_point;

class DateTimeText {
public:
    // The stored form of t in the current local time zone (TZ), fractions of a second dropped.
    static std::string Format(DateTime t);
    // Reads the stored form back; also takes "Z" for UTC, a fraction of a second (dropped), a
    // space instead of the "T", and no offset at all (then the text is local civil time).
    // Anything else, or a field out of range, is nullopt.
    static std::optional<DateTime> Parse(std::string_view text);

    // The current moment: the system clock, or the test clock while one is set.
    static DateTime Now();
    // Local midnight at the start of the calendar day that holds t.
    static DateTime StartOfDay(DateTime t);
    static DateTime Today() { return StartOfDay(Now()); }
    // The same local time of day `days` calendar days later (or earlier), whatever daylight
    // saving does in between; local midnight stays local midnight.
    static DateTime AddLocalDays(DateTime t, int days);
    // The local calendar date of t counted in days from 1970-01-01; the difference of two such
    // numbers is the number of midnights between them, whatever daylight saving did that day.
    static long LocalDayNumber(DateTime t);

    // Replaces the system clock (tests, and the reward panels' debug buttons); null restores it.
    static void setClock(std::function<DateTime()> clock);

private:
    static std::function<DateTime()> _clock;
};

}  // namespace toyfront
