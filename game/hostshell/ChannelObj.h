/*
 * Freezes the channel cache into a value that a listener can copy and keep. From copies the fields
 * out and the getters read those copies, so a later record changes the cache but not a snapshot
 * already handed out.
 */
#pragma once
// The channel configuration handed to a channel-info listener: a read-only snapshot of the
// receiver's channel cache at the moment a "callChannel" message served the listener.
#include <string>

#include "game/hostshell/Channel.h"
#include "game/hostshell/ChannelFields.h"
#include "game/hostshell/Platform.h"

namespace toyfront {

class ChannelObj {
public:
    ChannelObj() = default;
    // Seven bools sit side by side, so a swapped pair still compiles. The order differs from
    // ChannelFields, where showMail comes before moreGames; From has to match this list.
    ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames, bool ysclBtn,
               bool showMail, bool showAdIcon, bool showLogout, bool showExit, bool showSideCard,
               int safeSize)
        : _initChannel(initChannel),
          _platform(platform),
          _mail(std::move(mail)),
          _moreGames(moreGames),
          _ysclBtn(ysclBtn),
          _showMail(showMail),
          _showAdIcon(showAdIcon),
          _showLogout(showLogout),
          _showExit(showExit),
          _showSideCard(showSideCard),
          _safeSize(safeSize) {}
    // Leaves out showAdView and showAdIconView, so a listener cannot see those two.
    static ChannelObj From(const ChannelFields& f) {
        return ChannelObj(f.initChannel, f.platform, f.mail, f.moreGames, f.ysclBtn, f.showMail, f.showAdIcon,
                          f.showLogout, f.showExit, f.showSideCard, f.safeSize);
    }

    Channel initChannel() const { return _initChannel; }
    Platform platform() const { return _platform; }
    // The reference lasts only as long as this object; copy the text to keep it beyond a temporary
    // snapshot.
    const std::string& mail() const { return _mail; }
    bool moreGames() const { return _moreGames; }
    bool ysclBtn() const { return _ysclBtn; }
    bool showMail() const { return _showMail; }
    bool showAdIcon() const { return _showAdIcon; }
    bool showLogout() const { return _showLogout; }
    bool showExit() const { return _showExit; }
    bool showSideCard() const { return _showSideCard; }
    int safeSize() const { return _safeSize; }  // pixels

private:
    Channel _initChannel = Channel::Null;
    Platform _platform = Platform::Null;
    std::string _mail;
    bool _moreGames = false;
    bool _ysclBtn = false;
    bool _showMail = false;
    bool _showAdIcon = false;
    bool _showLogout = false;
    bool _showExit = false;
    bool _showSideCard = false;
    int _safeSize = 0;
};

}  // namespace toyfront
