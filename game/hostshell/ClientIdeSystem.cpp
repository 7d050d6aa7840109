/*
 * Sends named operations to the host shell and parks the callback that waits for the answer. The
 * Control overloads only choose a sender by callback type; the sender logs the call, stores the
 * callback on the receiver and passes name and parameter to ClientCell, which hands them to the
 * current HostBridge. Parking comes before sending, so the slot is filled before the host hears of
 * the request. Video, path and text requests share one slot each, where a newer request replaces
 * an older one, while channel listeners queue up.
 */
#include "game/hostshell/ClientIdeSystem.h"

#include "engine/core/Log.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/HostBridge.h"

namespace toyfront {

using engine::Log;

namespace {

void CellLine(const char* color, const std::string& name, const std::string& parameter) {
    Log::Info("<color=", color, "> ============== Cell: ", name, " , parame: ", parameter,
              " ============ </color>");
}

constexpr const char* kBlue = "#005aff";
constexpr const char* kYellow = "#fbff00";

// Both spellings count, because the test overloads put "Test" in front of the name before this
// check sees it.
bool IsVideo(const std::string& name) {
    return name == "ADShowVideo" || name == "TestADShowVideo";
}

// Returns null after logging when no receiver exists; callers must then return without sending.
ClientIdeMessage* Receiver(const std::string& name) {
    if (ClientIdeMessage::Instance) return ClientIdeMessage::Instance;
    Log::Warning("host shell: no receiver yet, ", name, " not sent (its answer would reach nobody)");
    return nullptr;
}

}  // namespace

void ClientIdeSystem::Control(const std::string& name, int index) {
    // The number travels as text, so index 3 is sent as "3". The null callback matters only for a
    // video name, where it empties the slot.
    IS_GAME_CLIENT(name, std::to_string(index), nullptr);
}

void ClientIdeSystem::Control(const std::string& name, TextCallback callback) {
    Is_GAME_RPK_YSVAL(name, std::move(callback));
}

void ClientIdeSystem::Control(const std::string& name, PathCallback callback) {
    IS_GAME_AB_PATH(name, "", std::move(callback));
}

void ClientIdeSystem::Control(const std::string& name, ChannelCallback callback) {
    IS_GAME_CLIENT_CHANNEL(name, "", std::move(callback));
}

void ClientIdeSystem::Control(const std::string& name, const std::string& parameter,
                              ChannelCallback callback) {
    IS_GAME_CLIENT_CHANNEL(name, parameter, std::move(callback));
}

void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, VideoCallback callback) {
    IS_GAME_CLIENT(name, parameter, std::move(callback));
}

void ClientIdeSystem::Control(const std::string& name, const std::string& parameter, bool test,
                              VideoCallback callback) {
    // With test true, "ADShowVideo" is sent as "TestADShowVideo", which IsVideo accepts, so the
    // callback is still parked.
    IS_GAME_CLIENT(test ? "Test" + name : name, parameter, std::move(callback));
}

void ClientIdeSystem::Control(const std::string& name, const std::string& parameter) {
    IS_GAME_CLIENT(name, parameter, nullptr);
}

void ClientIdeSystem::Control(const std::string& name) {
    IS_GAME_CLIENT(name, "", nullptr);
}

void ClientIdeSystem::IS_GAME_CLIENT(const std::string& name, const std::string& parameter,
                                     VideoCallback callback) {
    CellLine(kBlue, name, parameter);
    // Other names skip the receiver check, which lets them be sent even while no receiver exists.
    if (IsVideo(name)) {
        // An empty callback empties the slot too: the slot holds the latest request's wish.
        ClientIdeMessage* r = Receiver(name);
        if (!r) return;
        r->Action = std::move(callback);
    }
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_GAME_AB_PATH(const std::string& name, const std::string& parameter,
                                      PathCallback callback) {
    CellLine(kYellow, name, parameter);
    ClientIdeMessage* r = Receiver(name);
    if (!r) return;
    // A path callback still waiting here is replaced without being called.
    r->ActionAb = std::move(callback);
    ClientCell(name, parameter);
}

void ClientIdeSystem::IS_GAME_CLIENT_CHANNEL(const std::string& name, const std::string& parameter,
                                             ChannelCallback callback) {
    CellLine(kYellow, name, parameter);
    ClientIdeMessage* r = Receiver(name);
    if (!r) return;
    // Empty callbacks are queued too. Each request adds one entry and callChannel removes one per
    // message it serves, so skipping an empty one would hand its answer to the next listener.
    r->ActionCh.push_back(std::move(callback));
    ClientCell(name, parameter);
}

void ClientIdeSystem::Is_GAME_RPK_YSVAL(const std::string& name, TextCallback callback) {
    // The last argument is only a label for the log line; the parameter sent to the host is empty.
    CellLine(kYellow, name, "隐私政策内容");
    ClientIdeMessage* r = Receiver(name);
    if (!r) return;
    r->ActionString = std::move(callback);
    ClientCell(name, "");
}

void ClientIdeSystem::ClientCell(const std::string& name, const std::string& parameter) {
    HostBridge* bridge = HostBridge::Current();
    // Without a runtime the call is dropped but a callback parked by the sender stays in its
    // place, so it may wait until a later request replaces it or a later answer serves it.
    if (!bridge) {
        Log::Warning("host shell: no runtime, dropped call ", name);
        return;
    }
    bridge->Call(name, parameter);
}

}  // namespace toyfront
