#pragma once
// The one way the game calls the host shell: a named operation with one string parameter,
// optionally parking a callback on the receiver (ClientIdeMessage) for the answer. Every overload
// ends in one of four senders, which write a log line, park the callback and call ClientCell.
//
// Answers come later, as messages to the receiver: a callback runs in a later frame, never
// during the call. A call that needs a slot or the listener queue while no receiver exists is
// logged and not sent, since its answer could reach nobody.
#include <concepts>
#include <string>

#include "game/hostshell/HostCallbacks.h"

namespace toyfront {

class ClientIdeSystem {
public:
    // name with the decimal text of index, no callback.
    static void Control(const std::string& name, int index);
    // Is_GAME_RPK_YSVAL(name, callback).
    static void Control(const std::string& name, TextCallback callback);
    // IS_GAME_AB_PATH(name, "", callback).
    static void Control(const std::string& name, PathCallback callback);
    // IS_GAME_CLIENT_CHANNEL(name, "", callback).
    static void Control(const std::string& name, ChannelCallback callback);
    static void Control(const std::string& name, const std::string& parameter, ChannelCallback callback);
    // IS_GAME_CLIENT(name, parameter, callback).
    static void Control(const std::string& name, const std::string& parameter, VideoCallback callback);
    // IS_GAME_CLIENT with "Test" put in front of name when test is true.
    static void Control(const std::string& name, const std::string& parameter, bool test,
                        VideoCallback callback);
    // The test flag takes a bool only: a callback or a text must never pass for one.
    template <class B>
    requires std::same_as<B, bool>
    static void Control(const std::string& name, const std::string& parameter, B test) {
        IS_GAME_CLIENT(test ? "Test" + name : name, parameter, nullptr);
    }
    static void Control(const std::string& name, const std::string& parameter);
    static void Control(const std::string& name, const char* parameter) {
        Control(name, std::string(parameter));
    }
    static void Control(const std::string& name);
    template <class B>
    requires std::same_as<B, bool>
    static void Control(const std::string& name, B test) {
        IS_GAME_CLIENT(test ? "Test" + name : name, "", nullptr);
    }

    // Parks callback in the receiver's video slot when name is "ADShowVideo" or "TestADShowVideo"
    // (replacing whatever waited there); any other name drops it.
    static void IS_GAME_CLIENT(const std::string& name, const std::string& parameter, VideoCallback callback);
    // Parks callback in the path slot.
    static void IS_GAME_AB_PATH(const std::string& name, const std::string& parameter, PathCallback callback);
    // Appends callback to the channel-info listener queue.
    static void IS_GAME_CLIENT_CHANNEL(const std::string& name, const std::string& parameter,
                                       ChannelCallback callback);
    // Parks callback in the privacy-text slot; the parameter sent is "".
    static void Is_GAME_RPK_YSVAL(const std::string& name, TextCallback callback);
    // The call itself, through the current runtime's HostBridge.
    static void ClientCell(const std::string& name, const std::string& parameter);
};

}  // namespace toyfront
