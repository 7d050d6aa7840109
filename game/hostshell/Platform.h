#pragma once
// The platform the host shell says it runs on ("platform" in its channel record). Stored only;
// the member names are the shell's own spelling ("Ohter" included) and are matched exactly.
#include <optional>
#include <string_view>

namespace toyfront {

enum class Platform : int {
    Android = 0,
    Ios = 1,
    WebGL = 2,
    Rpk = 3,
    Ohter = 4,
    Pc = 5,
    Null = 6,
};

// A member name ("Android", case-sensitive) or the decimal text of a member's value ("0").
std::optional<Platform> ParsePlatform(std::string_view text);
std::optional<Platform> PlatformFromValue(long long value);
std::string_view PlatformName(Platform platform);

}  // namespace toyfront
