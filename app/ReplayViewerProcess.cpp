/*
 * Keeps at most one replay viewer alive as a child process, tracked by its process id and the
 * recording it was opened on. Open builds the argument list, spawns the program and records both
 * values. running polls the child without blocking and clears both once it is gone. Close relies
 * on that poll before it signals, so a child that has already ended is reaped and not sent a
 * signal.
 */
#include "app/ReplayViewerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "game/panels/LanguageManager.h"

extern char** environ;

namespace toyfront {

ReplayViewerProcess::ReplayViewerProcess(std::string executable, int width, int height)
    : _executable(std::move(executable)), _width(width), _height(height) {}

ReplayViewerProcess::~ReplayViewerProcess() {
    Close();
}

std::string ReplayViewerProcess::OwnExecutable() {
    std::error_code ec;
    // /proc/self/exe is Linux's link to the running program. A failed read gives an empty string,
    // which Open turns into an error.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::vector<std::string> ReplayViewerProcess::Arguments(const std::string& file) const {
    // An absolute path: a relative one starting with "--" would read as an option.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(file, ec);
    // Falls back to the name as given when no absolute path can be made.
    if (ec) path = file;
    // The game's language of the moment, which may differ from the device's (--lang).
    const char* lang = LanguageManager::mLanguage == Language::Chinese ? "zh" : "en";
    return {_executable,
            "replay",
            path.string(),
            "--size",
            std::to_string(_width) + "x" + std::to_string(_height),
            "--lang",
            lang};
}

bool ReplayViewerProcess::running() {
    // Also keeps -1 away from waitpid, which would take it as "any child".
    if (_pid <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(_pid, &status, WNOHANG);
    if (r == 0) return true;
    // Only a normal exit with a nonzero status is logged; a viewer ended by a signal passes
    // without a warning.
    if (r == _pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        engine::Log::Warning("The replay viewer ended with status ", WEXITSTATUS(status));
    // Once reaped, the number may be given to another process, so it must not be kept.
    _pid = -1;
    _file.clear();
    return false;
}

void ReplayViewerProcess::Close() {
    if (!running()) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    // Blocks until the child has ended; only a wait interrupted by a signal is tried again.
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _pid = -1;
    _file.clear();
}

bool ReplayViewerProcess::Open(const std::string& file, std::string& error) {
    if (_executable.empty()) {
        error = "the game's own program cannot be found to start the viewer";
        return false;
    }
    if (running()) {
        if (_file == file) return true;
        Close();
    }
    // Started directly, no shell between: the file name is passed as it is.
    std::vector<std::string> args = Arguments(file);
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // the spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number directly, so rc is read here and not errno.
    const int rc = ::posix_spawn(&pid, _executable.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = "the viewer could not start (" + std::string(std::strerror(rc)) + ")";
        return false;
    }
    _pid = pid;
    _file = file;
    engine::Log::Info("Replay viewer opened on ", file);
    return true;
}

}  // namespace toyfront
