#pragma once
// The engine side of the host-shell wire: owns the transport of the current runtime, carries the
// game's calls to it and, at the start of every frame, hands the host's messages to the receiver
// object by name (engine::SendMessage). This is the boundary where host input is checked: a
// message with a bad method or object name, an argument over kMaxArgumentBytes or one that is no
// UTF-8 is logged and dropped, and an exception thrown by a transport or a handler is logged and
// stops only that call or message.
//
//   auto& host = HostBridge::Of(runtime).Use<ScriptedHost>();   // tests
//   HostBridge::Of(runtime).setTransport(std::make_unique<DesktopHostShell>(config));
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "game/hostshell/HostMessage.h"
#include "game/hostshell/HostTransport.h"

namespace engine {
class Runtime;
}

namespace toyfront {

class HostBridge final : public engine::EngineSystem {
public:
    // The name of the scene object the receiver lives on; the host addresses its messages to it.
    static constexpr const char* kReceiverObjectName = "ClientIdeMessage";
    static constexpr std::size_t kMaxArgumentBytes = 1u << 20;
    static constexpr std::size_t kMaxNameBytes = 64;

    // The bridge of a runtime, created on first use; Current() is null without a runtime.
    static HostBridge& Of(engine::Runtime& runtime);
    static HostBridge* Current();

    void setTransport(std::unique_ptr<HostTransport> transport) { _transport = std::move(transport); }
    template <class T, class... A>
    T& Use(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        _transport = std::move(owned);
        return ref;
    }
    HostTransport* transport() const { return _transport.get(); }

    // One call into the host. Without a transport the call is logged and dropped.
    void Call(const std::string& operation, const std::string& parameter);

    // Checks one message and hands it to its object. True when a handler ran.
    bool Deliver(const HostMessage& message);

    void OnFrameBegin() override;

private:
    std::unique_ptr<HostTransport> _transport;
};

}  // namespace toyfront
