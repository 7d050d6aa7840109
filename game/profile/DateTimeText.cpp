/*
 * Converts between clock moments and local calendar time, using the C library's zone rules.
 * LocalTm breaks a moment down and FromLocalCivil rebuilds one, so the day helpers and the text
 * form share one idea of local time. Parse computes UTC directly when the text carries its own
 * offset. The only shared state is the replaceable clock: Now reads it, while the other helpers
 * work on the moment passed in.
 */
#include "game/profile/DateTimeText.h"

#include <time.h>

#include <cstdio>
#include <ctime>

namespace toyfront {

std::function<DateTime()> DateTimeText::_clock;

namespace {

using std::chrono::seconds;
using std::chrono::sys_days;

std::tm LocalTm(DateTime t) {
    // Floor, not truncation, keeps moments before 1970 in the right second: half a second before
    // the epoch belongs to second -1, not 0.
    const std::time_t secs = std::chrono::system_clock::to_time_t(std::chrono::floor<seconds>(t));
    std::tm tm{};
    localtime_r(&secs, &tm);
    return tm;
}

// Reads exactly n decimal digits at text[pos]; advances pos.
bool Digits(std::string_view text, std::size_t& pos, int n, int& out) {
    // On failure pos stays put, though out may already hold part of the number; a sign or a space
    // counts as a failure.
    if (pos + static_cast<std::size_t>(n) > text.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(n);
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

DateTime FromLocalCivil(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the zone's rules say whether daylight saving applies
    // mktime also normalises fields that are out of range, which AddLocalDays relies on.
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace

std::string DateTimeText::Format(DateTime t) {
    const std::tm tm = LocalTm(t);
    // The sign is printed separately because the hours alone can lose it: an offset of -30 minutes
    // has 0 hours, yet must come out as "-00:30".
    const long offsetMinutes = tm.tm_gmtoff / 60;
    const long absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, offsetMinutes < 0 ? '-' : '+',
                  absOffset / 60, absOffset % 60);
    return buf;
}

std::optional<DateTime> DateTimeText::Parse(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, second))
        return std::nullopt;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        if (pos == start) return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(year),
                                          std::chrono::month(static_cast<unsigned>(month)),
                                          std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses dates the calendar lacks, such as 30 February; a leap second written as 60 is
    // refused too.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    // Beyond this return at least one character is left, so text[pos] can be read below.
    if (pos == text.size()) return FromLocalCivil(year, month, day, hour, minute, second);

    // With "Z" the sign stays 0, which cancels the offset term in the sum below.
    int offsetSign = 0, offHours = 0, offMinutes = 0;
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        offsetSign = text[pos] == '-' ? -1 : 1;
        ++pos;
        if (!Digits(text, pos, 2, offHours)) return std::nullopt;
        // The colon is optional, so "+0100" reads like "+01:00".
        if (pos < text.size() && text[pos] == ':') ++pos;
        if (!Digits(text, pos, 2, offMinutes)) return std::nullopt;
        if (offHours > 23 || offMinutes > 59) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    // Local time is UTC plus the offset, so the offset is taken away: 06:10:54+01:00 becomes
    // 05:10:54 UTC.
    const auto utc = sys_days(ymd) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                     seconds(second) -
                     offsetSign * (std::chrono::hours(offHours) + std::chrono::minutes(offMinutes));
    return DateTime(std::chrono::duration_cast<DateTime::duration>(utc.time_since_epoch()));
}

DateTime DateTimeText::Now() {
    return _clock ? _clock() : std::chrono::system_clock::now();
}

DateTime DateTimeText::StartOfDay(DateTime t) {
    const std::tm tm = LocalTm(t);
    return FromLocalCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0);
}

DateTime DateTimeText::AddLocalDays(DateTime t, int days) {
    const std::tm tm = LocalTm(t);
    // std::tm holds whole seconds, so the fraction is set aside here and added back after the
    // rebuild.
    const auto fraction = t - std::chrono::floor<seconds>(t);
    // The day may run past the month's end: 31 January plus 1 is passed as day 32 and comes back
    // as 1 February.
    return FromLocalCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday + days, tm.tm_hour, tm.tm_min,
                          tm.tm_sec) +
           fraction;
}

long DateTimeText::LocalDayNumber(DateTime t) {
    const std::tm tm = LocalTm(t);
    const std::chrono::year_month_day ymd{std::chrono::year(tm.tm_year + 1900),
                                          std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
                                          std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
    // The local date is counted as if it were a UTC date, so a day of 23 or 25 hours still counts
    // as one.
    return sys_days(ymd).time_since_epoch().count();
}

void DateTimeText::setClock(std::function<DateTime()> clock) {
    _clock = std::move(clock);
}

}  // namespace toyfront
