/*
 * Turns date-time text into a moment in UTC and back into text. Parse trims the text, tries the
 * ISO reader and then the HTTP-date reader, and both fill the same plain set of fields through a
 * small cursor. The readers judge only the shape of the text; Parse afterwards checks that the
 * fields name a real date and time. Text with an offset is then shifted by simple arithmetic,
 * while text without one goes through the C library's zone rules.
 */
#include "game/plugins/NetworkTimeFormat.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace toyfront {

namespace {

using namespace std::chrono;

// Raw numbers as read, not yet range-checked. hasOffset separates "Z", which is an offset of 0,
// from text that gives no zone at all.
struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool hasOffset = false;
    int offsetMinutes = 0;  // east of Greenwich positive
};

// A cursor over the text with the few reads the formats need.
struct Cursor {
    std::string_view s;
    std::size_t at = 0;

    bool End() const { return at >= s.size(); }
    // The end reads as '\0', which is neither a digit nor a separator the parsers ask for, so they
    // need no length checks of their own.
    char Peek() const { return End() ? '\0' : s[at]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at;
        return true;
    }
    // Exactly n digits.
    bool Digits(int n, int& out) {
        // On failure neither at nor out has changed, so a caller may try another width at the same
        // place.
        if (at + static_cast<std::size_t>(n) > s.size()) return false;
        int v = 0;
        for (int i = 0; i < n; ++i) {
            const char c = s[at + i];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            v = v * 10 + (c - '0');
        }
        at += static_cast<std::size_t>(n);
        out = v;
        return true;
    }
    void SkipDigits() {
        while (std::isdigit(static_cast<unsigned char>(Peek()))) ++at;
    }
    void SkipSpaces() {
        while (Peek() == ' ') ++at;
    }
};

// Accepts Z, +hh, +hhmm and +hh:mm. The caller checks that nothing follows.
bool ParseOffset(Cursor& c, Fields& f) {
    if (c.Take('Z') || c.Take('z')) {
        f.hasOffset = true;
        return true;
    }
    const char sign = c.Peek();
    if (sign != '+' && sign != '-') return false;
    ++c.at;
    int h = 0, m = 0;
    if (!c.Digits(2, h)) return false;
    if (c.Take(':')) {
        if (!c.Digits(2, m)) return false;
    } else if (!c.End()) {
        if (!c.Digits(2, m)) return false;
    }
    // Zones in use reach no further than 14 hours from UTC, so a larger number is taken as
    // malformed text.
    if (h > 14 || m > 59) return false;
    f.hasOffset = true;
    f.offsetMinutes = (sign == '-' ? -1 : 1) * (h * 60 + m);
    return true;
}

// hh:mm[:ss[.fff]]
bool ParseClock(Cursor& c, Fields& f) {
    // Ranges are left to Parse: 25:99 passes here and is turned down there.
    if (!c.Digits(2, f.hour) || !c.Take(':') || !c.Digits(2, f.minute)) return false;
    if (c.Take(':')) {
        if (!c.Digits(2, f.second)) return false;
        if (c.Take('.') || c.Take(',')) {
            if (!std::isdigit(static_cast<unsigned char>(c.Peek()))) return false;
            c.SkipDigits();
        }
    }
    return true;
}

bool ParseIso(std::string_view text, Fields& f) {
    Cursor c{text};
    if (!c.Digits(4, f.year) || !c.Take('-') || !c.Digits(2, f.month) || !c.Take('-') || !c.Digits(2, f.day))
        return false;
    if (c.End()) return true;
    if (!c.Take('T') && !c.Take('t') && !c.Take(' ')) return false;
    if (!ParseClock(c, f)) return false;
    // A space may stand before the offset, as in "03:04:05 +03:00".
    c.SkipSpaces();
    if (c.End()) return true;
    return ParseOffset(c, f) && c.End();
}

// "Fri, 02 Jan 2026 03:04:05 GMT" (the form of HTTP's Date header).
bool ParseHttpDate(std::string_view text, Fields& f) {
    static const std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Cursor c{text};
    bool known = false;
    // The weekday only has to be one of the seven names; it is not compared with the date.
    for (std::string_view d : kDays) known = known || text.substr(0, 3) == d;
    if (!known) return false;
    c.at = 3;
    if (!c.Take(',')) return false;
    c.SkipSpaces();
    // For "2 Jan" the two-digit read fails on the space without moving, and the one-digit read
    // then takes the 2.
    if (!c.Digits(2, f.day) && !c.Digits(1, f.day)) return false;
    c.SkipSpaces();
    // substr throws when its start lies past the end, hence the clamp.
    const std::string_view month = text.substr(std::min(c.at, text.size()), 3);
    f.month = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (month == kMonths[i]) f.month = static_cast<int>(i) + 1;
    if (f.month == 0) return false;
    c.at += 3;
    c.SkipSpaces();
    if (!c.Digits(4, f.year)) return false;
    c.SkipSpaces();
    if (!ParseClock(c, f)) return false;
    c.SkipSpaces();
    const std::string_view zone = text.substr(std::min(c.at, text.size()));
    if (zone == "GMT" || zone == "UTC" || zone == "UT") {
        f.hasOffset = true;
        return true;
    }
    return ParseOffset(c, f) && c.End();
}

// Keeps error messages short and on one line: at most 40 bytes, with control characters shown as
// '?'.
std::string Excerpt(std::string_view text) {
    std::string out;
    for (char ch : text.substr(0, 40))
        out += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ? '?' : ch;
    if (text.size() > 40) out += "...";
    return out;
}

std::string Format(const std::tm& tm) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace

// The count of seconds is negative here, as the date lies long before 1970.
sys_seconds NetworkTimeFormat::MinValue() {
    return sys_seconds(sys_days(year(1) / January / 1));
}

std::optional<sys_seconds> NetworkTimeFormat::Parse(std::string_view text, std::string& error) {
    auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) {
        error = "the answer is empty: no date and time in it";
        return std::nullopt;
    }
    Fields f;
    // The fields are reset before the second attempt, so nothing a failed ISO read left behind
    // leaks into the HTTP date.
    if (!ParseIso(text, f) && !ParseHttpDate(text, (f = Fields{}))) {
        error = "'" + Excerpt(text) + "' is not a date and time (expected e.g. 2026-01-02T03:04:05Z)";
        return std::nullopt;
    }
    const year_month_day date{year(f.year), month(static_cast<unsigned>(f.month)),
                              day(static_cast<unsigned>(f.day))};
    // ok() knows month lengths and leap years, so 30 February fails here. A second of 60 is
    // refused too.
    if (f.year < 1 || !date.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) {
        error = "'" + Excerpt(text) + "' names no real date and time";
        return std::nullopt;
    }
    const sys_seconds wall = sys_days(date) + hours(f.hour) + minutes(f.minute) + seconds(f.second);
    // East is positive, so the offset is subtracted: 03:04:05+03:00 has 180 minutes and gives
    // 00:04:05 UTC.
    if (f.hasOffset) return wall - minutes(f.offsetMinutes);

    // Wall-clock time of the device's zone: the C library knows the zone's rules for that date.
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // A negative value makes mktime work out for itself whether summer time held on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && wall != sys_seconds(seconds(-1))) {
        error = "'" + Excerpt(text) + "' cannot be placed in the device's time zone";
        return std::nullopt;
    }
    return sys_seconds(seconds(t));
}

std::string NetworkTimeFormat::FormatUtc(sys_seconds t) {
    // floor rounds down before 1970 as well: for t = -1 the day is 1969-12-31 and the rest is
    // 23:59:59, not a negative time.
    const sys_days d = floor<days>(t);
    const year_month_day ymd{d};
    const hh_mm_ss hms{t - d};
    std::tm tm{};
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(hms.hours().count());
    tm.tm_min = static_cast<int>(hms.minutes().count());
    tm.tm_sec = static_cast<int>(hms.seconds().count());
    return Format(tm);
}

std::string NetworkTimeFormat::FormatLocal(sys_seconds t) {
    const std::time_t tt = static_cast<std::time_t>(t.time_since_epoch().count());
    std::tm tm{};
    // Falls back to the UTC text when the C library cannot convert the moment.
    if (!localtime_r(&tt, &tm)) return FormatUtc(t);
    return Format(tm);
}

}  // namespace toyfront
