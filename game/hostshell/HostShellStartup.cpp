/*
 * Turns the --host option into a transport for the runtime's HostBridge, then creates the
 * receiver; an option that cannot be honoured returns false before either step, with the reason in
 * error.
 */
#include "game/hostshell/HostShellStartup.h"

#include "engine/core/Log.h"
#include "game/hostshell/CanvasHostView.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/DesktopHostShell.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/LineJsonTransport.h"

namespace toyfront {

namespace {
constexpr std::string_view kSocketPrefix = "pipe:";
}

bool HostShellStartup::Start(engine::Runtime& runtime, const std::string& option, std::string& error) {
    HostBridge& bridge = HostBridge::Of(runtime);
    if (option.empty() || option == "desktop") {
        DesktopHostShell::Config config;
        config.hostDir = DesktopHostShell::DefaultHostDir();
        bridge.setTransport(std::make_unique<DesktopHostShell>(config, std::make_unique<CanvasHostView>()));
    } else if (option == "pipe") {
        bridge.setTransport(LineJsonTransport::Stdio());
    } else if (option.starts_with(kSocketPrefix)) {
        // What follows the prefix is the socket path: "pipe:/run/h" connects to "/run/h", and a
        // bare "pipe:" gives an empty path, which ConnectUnix refuses.
        std::unique_ptr<LineJsonTransport> socket =
            LineJsonTransport::ConnectUnix(option.substr(kSocketPrefix.size()), error);
        if (!socket) {
            // ConnectUnix has put its reason in error; the option goes in front so that the line
            // shows what was asked for.
            error = "--host " + option + ": " + error;
            return false;
        }
        bridge.setTransport(std::move(socket));
    } else {
        error = "--host wants desktop, pipe or pipe:SOCKET, not '" + option + "'";
        return false;
    }
    engine::Log::Info("host shell: ", bridge.transport()->kind());
    ClientIdeMessage::Create();
    return true;
}

}  // namespace toyfront
