#pragma once
// The wire to the host shell. The game side (ClientIdeSystem) sends operations, each a name and
// one string parameter; the host side answers later with messages (HostMessage). Implementations:
// the desktop host shell built into the game (DesktopHostShell), the scripted host of tests
// (ScriptedHost) and the line-based JSON transport to an outside process (LineJsonTransport).
//
// Contract for implementations:
// - Call never delivers a message and never calls back into the game: every answer is handed out
//   by a later Poll, and a message that arises from a call made during a frame is handed out no
//   earlier than the next frame (the bridge polls at the start of each frame).
// - Call and Poll may throw on a broken wire; the bridge catches, logs and carries on.
#include <string>
#include <vector>

#include "game/hostshell/HostMessage.h"

namespace toyfront {

class HostTransport {
public:
    virtual ~HostTransport() = default;
    // One operation into the host ("" when it takes no parameter). Nothing is returned.
    virtual void Call(const std::string& operation, const std::string& parameter) = 0;
    // Appends the messages that are due now. Called once per frame, at its start.
    virtual void Poll(std::vector<HostMessage>& out) = 0;
    // For log lines: "desktop", "scripted", "pipe", ...
    virtual const char* kind() const = 0;
};

}  // namespace toyfront
