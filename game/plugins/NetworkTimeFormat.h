#pragma once
// Reading and writing the date-time texts of the network time: what a time endpoint answers
// (ISO 8601 with or without an offset, or an HTTP date) and how the clock texts show a moment.
// A text without an offset is wall-clock time in the device's zone (TZ), so it is shifted by that
// zone's offset on that date. Fractions of a second are dropped.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace toyfront {

class NetworkTimeFormat {
public:
    // What a failed request hands its callback: 0001-01-01 00:00:00 UTC.
    static std::chrono::sys_seconds MinValue();

    // The moment in universal time, or nothing with error set to a readable reason. Accepted:
    //   2026-01-02T03:04:05Z, 2026-01-02 03:04:05.250+03:00, 2026-01-02T03:04:05-0500,
    //   2026-01-02T03:04 (local), 2026-01-02 (local midnight), Fri, 02 Jan 2026 03:04:05 GMT.
    static std::optional<std::chrono::sys_seconds> Parse(std::string_view text, std::string& error);

    // "yyyy-mm-dd hh:mm:ss" of the moment in universal time / in the device's zone.
    static std::string FormatUtc(std::chrono::sys_seconds t);
    static std::string FormatLocal(std::chrono::sys_seconds t);
};

}  // namespace toyfront
