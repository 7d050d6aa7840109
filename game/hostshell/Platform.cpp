/*
 * Converts between platform names, numbers and the enum, using one name table whose index is the
 * enum value.
 */
#include "game/hostshell/Platform.h"

#include <array>

#include "game/hostshell/EnumNames_impl.h"

namespace toyfront {

namespace {

// Must stay in the order of the enum, since positions are cast straight to Platform: index 3 is
// Rpk.
constexpr std::array<std::string_view, 7> kNames = {"Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null"};

}  // namespace

std::optional<Platform> ParsePlatform(std::string_view text) {
    if (auto i = detail::ParseEnumText(text, kNames)) return static_cast<Platform>(*i);
    return std::nullopt;
}

std::optional<Platform> PlatformFromValue(long long value) {
    if (value < 0 || value >= static_cast<long long>(kNames.size())) return std::nullopt;
    return static_cast<Platform>(value);
}

std::string_view PlatformName(Platform platform) {
    // A negative value becomes a huge index here and so ends as "?".
    const auto i = static_cast<std::size_t>(platform);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

}  // namespace toyfront
