#pragma once
// The distribution channel a build was shipped for, as the host shell names it in its channel
// record ("channelName"). The member names are the shell's own spelling and are matched exactly.
#include <optional>
#include <string_view>

namespace toyfront {

enum class Channel : int {
    Null = 0,
    vivo = 1,
    huawei = 2,
    huawei_o = 3,
    huawei_blank = 4,
    test = 5,
    xiaomi = 6,
    oppo = 7,
    honor = 8,
    honor_o = 9,
    douyin = 10,
    douyin_rpk = 11,
    vivo_rpk = 12,
    vivo_o_rpk = 13,
    oppo_rpk = 14,
    oppo_o_rpk = 15,
    xiaomi_rpk = 16,
    xiaomi_o_rpk = 17,
    huawei_rpk = 18,
    huawei_o_rpk = 19,
    honor_rpk = 20,
    honor_o_rpk = 21,
    google = 22,
    g233 = 23,
    wx = 24,
    other = 25,
};

// A member name ("oppo", case-sensitive) or the decimal text of a member's value ("7").
// Anything else, including decimal values no member has, is no channel.
std::optional<Channel> ParseChannel(std::string_view text);
std::optional<Channel> ChannelFromValue(long long value);
std::string_view ChannelName(Channel channel);

}  // namespace toyfront
