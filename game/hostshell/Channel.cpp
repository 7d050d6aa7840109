/*
 * Converts channels between name, number and enum value through one name table, where a name's
 * position is its enum value: "oppo" sits at index 7, so "oppo" and "7" both parse to
 * Channel::oppo.
 */
#include "game/hostshell/Channel.h"

#include <array>

#include "game/hostshell/EnumNames_impl.h"

namespace toyfront {

namespace {

// Keep the enum's order, because results are cast straight from the index.
constexpr std::array<std::string_view, 26> kNames = {
    "Null",        "vivo",       "huawei",     "huawei_o",     "huawei_blank", "test",         "xiaomi",
    "oppo",        "honor",      "honor_o",    "douyin",       "douyin_rpk",   "vivo_rpk",     "vivo_o_rpk",
    "oppo_rpk",    "oppo_o_rpk", "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk",   "huawei_o_rpk", "honor_rpk",
    "honor_o_rpk", "google",     "g233",       "wx",           "other",
};

}  // namespace

std::optional<Channel> ParseChannel(std::string_view text) {
    if (auto i = detail::ParseEnumText(text, kNames)) return static_cast<Channel>(*i);
    return std::nullopt;
}

std::optional<Channel> ChannelFromValue(long long value) {
    if (value < 0 || value >= static_cast<long long>(kNames.size())) return std::nullopt;
    return static_cast<Channel>(value);
}

std::string_view ChannelName(Channel channel) {
    // A negative value becomes a huge index here, so the one upper check also catches it.
    const auto i = static_cast<std::size_t>(channel);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

}  // namespace toyfront
