#pragma once
// The receiver: the one component that takes the host shell's messages (addressed by the name of
// its object, HostBridge::kReceiverObjectName) and hands them to the callbacks waiting in its
// slots, to the channel-info listeners in its queue, or to the views of the scene. It also keeps
// the channel cache (ChannelFields) that every ChannelObj is built from.
//
// The first receiver of a process becomes Instance, survives scene loads and says "onReady" to
// the host; a later one destroys its own object. Each message handler takes one string; the
// handlers are also reachable by name through engine::SendMessage.
#include <deque>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/hostshell/ChannelFields.h"
#include "game/hostshell/HostCallbacks.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class ClientIdeMessage final : public engine::Behaviour, public ChannelFields {
public:
    // The receiver of the process; null before the first one woke and after it was destroyed.
    static inline ClientIdeMessage* Instance = nullptr;

    VideoCallback Action;                  // the waiting rewarded-video callback
    std::deque<ChannelCallback> ActionCh;  // channel-info listeners, oldest first
    TextCallback ActionString;             // the waiting privacy-text callback
    PathCallback ActionAb;                 // the waiting asset-bundle-path callback

    // Most paths "callAbPath" may carry, and the longest path.
    static constexpr std::size_t kMaxPaths = 1024;
    static constexpr std::size_t kMaxPathBytes = 4096;

    // An object named for the host to find, carrying a receiver (which may destroy itself when
    // one exists already).
    static engine::GameObject* Create();

    void Awake() override;
    void OnDestroy() override;

    // Messages from the host shell.
    void callMsg(const std::string& text);
    void callFail(const std::string& text);
    void callChannel(const std::string& info);
    void callYSVal(const std::string& text);
    // A JSON array of path strings.
    void callAbPath(const std::string& paths);
    void abMask(const std::string& ignored);
    void callAcceptOperate(const std::string& type);
    void callNaviteData(const std::string& record);
    void callIconNaviteData(const std::string& record);
    void IconSetActive(const std::string& show);
    void hideIconNavite(const std::string& ignored = {});
    void hideNavite(const std::string& ignored = {});
    void callSHowPP(const std::string& text);

private:
    bool _isInstance = false;
};

}  // namespace toyfront
