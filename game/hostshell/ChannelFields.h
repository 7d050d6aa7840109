#pragma once
// The channel settings last received from the host shell: the receiver's cache, from which every
// ChannelObj handed to a channel-info listener is built. The defaults are what the game assumes
// before (or without) a record: no channel, no platform, every button hidden, no safe-area inset.
#include <string>

#include "game/hostshell/Channel.h"
#include "game/hostshell/Platform.h"

namespace toyfront {

struct ChannelFields {
    Channel initChannel = Channel::Null;
    std::string mail;
    bool showMail = false;
    bool moreGames = false;
    bool ysclBtn = false;
    bool showAdIcon = false;
    bool showLogout = false;
    bool showExit = false;
    // No record sets these two; they stay false.
    bool showAdView = false;
    bool showAdIconView = false;
    bool showSideCard = false;
    Platform platform = Platform::Null;
    int safeSize = 0;  // pixels

    bool operator==(const ChannelFields&) const = default;
};

}  // namespace toyfront
