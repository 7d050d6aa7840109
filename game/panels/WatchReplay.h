#pragma once
// The way from a result panel to the replay viewer, on the replay the battle just wrote. How the
// viewer opens belongs to the platform: the desktop shell starts the game's own replay command in
// a window of its own (the player comes back to the result panel when it closes); a platform that
// registers no opener shows no watch button.
#include <functional>
#include <string>

namespace toyfront {

class WatchReplay {
public:
    // Opens the viewer on a replay file; false with a one-line reason when it cannot.
    using Opener = std::function<bool(const std::string& file, std::string& error)>;

    static void SetOpener(Opener opener);
    static bool CanOpen();
    // The replay file the battle of this scene wrote, or empty when it wrote none (a read-only
    // data directory, a battle still undecided) or the file has gone since.
    static std::string BattleReplay();
    // Opens the viewer on file; false with the reason when there is no opener or it failed.
    static bool Open(const std::string& file, std::string& error);
};

}  // namespace toyfront
