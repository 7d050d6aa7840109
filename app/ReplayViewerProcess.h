#pragma once
// The desktop's replay viewer for the result panels: the game's own `replay` command, started as
// a process of its own in a window of its own, so the recorded battle is fought again in a
// runtime that shares nothing with the game (not its profile, not its scene). The game keeps its
// window and its result panel; closing the viewer's window brings the player back there.
#include <sys/types.h>

#include <string>
#include <vector>

namespace toyfront {

class ReplayViewerProcess {
public:
    // executable is the game's own program (the one this process runs); the viewer's window gets
    // the game window's size.
    ReplayViewerProcess(std::string executable, int width, int height);
    // A viewer still open closes with the game.
    ~ReplayViewerProcess();
    ReplayViewerProcess(const ReplayViewerProcess&) = delete;
    ReplayViewerProcess& operator=(const ReplayViewerProcess&) = delete;

    // The program this process runs, or empty when it cannot be told.
    static std::string OwnExecutable();

    // Starts the viewer on file. A viewer already open on the same file stays as it is; one open
    // on another file is closed first. False with the reason when the program cannot start.
    bool Open(const std::string& file, std::string& error);
    // Whether a viewer started here is still open (one that has closed is reaped).
    bool running();
    // The arguments the viewer is started with (the program first).
    std::vector<std::string> Arguments(const std::string& file) const;

private:
    void Close();

    std::string _executable;
    int _width, _height;
    pid_t _pid = -1;
    std::string _file;
};

}  // namespace toyfront
