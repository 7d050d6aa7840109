#pragma once
// Start-up of the host-shell bridge for the game executable: picks the transport named by the
// --host option and creates the receiver object.
//   "desktop" (or "")  the built-in desktop host shell (DesktopHostShell), files from content/host
//   "pipe"             lines of JSON over standard input and output (LineJsonTransport)
//   "pipe:PATH"        the same over the Unix-domain socket at PATH
#include <string>

namespace engine {
class Runtime;
}

namespace toyfront {

class HostShellStartup {
public:
    // False with error (one line) when the transport cannot be set up.
    static bool Start(engine::Runtime& runtime, const std::string& option, std::string& error);
};

}  // namespace toyfront
