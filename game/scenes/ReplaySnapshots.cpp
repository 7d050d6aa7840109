/*
 * Keeps forked copies of the process, each blocked on a pipe of its own, and wakes the nearest one
 * before a wanted step. Park makes a copy; WakeNearest writes a target into its pipe, and Park
 * then returns once more, in a newly forked process. Woken processes answer over one shared pipe,
 * written by Send and read by Receive. Each process has its own _keeper and _parked, and a copy
 * clears both so that its destructor ends no other process.
 */
#include "game/scenes/ReplaySnapshots.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PipeIo.h"

namespace toyfront {

namespace {

// A wake as it crosses the pipe; the pipe never carries more than one at once per copy.
struct WireWake {
    // The raw bytes cross between forks of one process, so layout and padding agree at both ends.
    long long target;
    double speed;
    int paused;
};

// Resetting to -1 makes a second call harmless; the number may by then belong to another open
// file.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

ReplaySnapshots::ReplaySnapshots() {
    // A copy that is gone must not take the keeper with it when it is written to.
    ::signal(SIGPIPE, SIG_IGN);
    if (::pipe2(_up, O_CLOEXEC) != 0) {
        engine::Log::Warning("replay: no pipe for the seek copies (", std::strerror(errno),
                             "); every seek fights from the start");
        _up[0] = _up[1] = -1;
    }
}

ReplaySnapshots::~ReplaySnapshots() {
    if (_keeper) EndAll();
    CloseFd(_up[0]);
    CloseFd(_up[1]);
}

// The kill spares waiting for a copy to notice its closed pipe, and waitpid collects it so that no
// zombie stays.
void ReplaySnapshots::EndAll() {
    for (Parked& p : _parked) {
        CloseFd(p.command);  // a parked copy leaves when its pipe closes
        if (p.pid > 0) {
            ::kill(p.pid, SIGKILL);
            ::waitpid(p.pid, nullptr, 0);
        }
    }
    _parked.clear();
}

std::optional<ReplaySnapshots::Wake> ReplaySnapshots::Park(long long step) {
    if (!_keeper || _up[0] < 0) return std::nullopt;
    int command[2];
    if (::pipe2(command, O_CLOEXEC) != 0) return std::nullopt;
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t keeper = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(command[0]);
        ::close(command[1]);
        engine::Log::Warning("replay: could not keep the moment at step ", step, " (", std::strerror(errno),
                             ")");
        return std::nullopt;
    }
    if (pid > 0) {
        ::close(command[0]);
        _parked.push_back(Parked{step, pid, command[1]});
        return std::nullopt;
    }

    // The parked copy: it dies with the keeper, holds no other copy's line and reaps the
    // processes it wakes.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the keeper died before prctl took effect, no signal would come; a changed parent id
    // reveals that case.
    if (::getppid() != keeper) ::_exit(0);
    ::close(command[1]);
    // The fork inherited these write ends. Kept open here, they would stop older copies from
    // seeing their pipes close when the keeper closes its own.
    for (Parked& p : _parked) CloseFd(p.command);
    _parked.clear();
    _keeper = false;
    // Only the read end goes; woken processes still need _up[1] for Send.
    CloseFd(_up[0]);
    ::signal(SIGCHLD, SIG_IGN);
    const pid_t parked = ::getpid();
    for (;;) {
        WireWake w{};
        // _exit skips the destructors and exit handlers inherited from the keeper.
        if (!engine::PipeIo::ReadAll(command[0], &w, sizeof w)) ::_exit(0);
        static_assert(sizeof(pid_t) == sizeof(int), "process ids are kept as int");
        // The battle goes on in a fresh fork, so the parked state stays untouched and the same
        // moment can be woken again.
        const pid_t woken = ::fork();
        if (woken != 0) continue;  // parked on (a failed fork only loses that wake)
        ::signal(SIGCHLD, SIG_DFL);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parked) ::_exit(0);
        ::close(command[0]);
        _wokenFor = Wake{w.target, w.speed, w.paused != 0};
        return _wokenFor;
    }
}

// Does not rely on the order of parking: with copies at 0, 250 and 500, target 400 gives 250.
long long ReplaySnapshots::NearestAtOrBefore(long long target) const {
    long long best = -1;
    for (const Parked& p : _parked)
        if (p.step <= target && p.step > best) best = p.step;
    return best;
}

bool ReplaySnapshots::WakeNearest(const Wake& wake) {
    // The -1 for no copy matches no parked step, so the loop falls through to false.
    const long long at = NearestAtOrBefore(wake.target);
    for (Parked& p : _parked) {
        if (p.step != at || p.command < 0) continue;
        const WireWake w{wake.target, wake.speed, wake.paused ? 1 : 0};
        return engine::PipeIo::WriteAll(p.command, &w, sizeof w);
    }
    return false;
}

// Several woken processes may share this pipe. A write of at most PIPE_BUF bytes is not
// interleaved with others, so each message stays in one piece.
void ReplaySnapshots::Send(Message message) const {
    if (_up[1] < 0) return;
    message.from = ::getpid();
    static_assert(sizeof(Message) <= PIPE_BUF, "a message must reach the keeper whole");
    engine::PipeIo::WriteAll(_up[1], &message, sizeof message);
}

bool ReplaySnapshots::Receive(Message& message, int timeoutMs) const {
    if (_up[0] < 0) return false;
    pollfd p{_up[0], POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    if (rc <= 0 || !(p.revents & POLLIN)) return false;
    return engine::PipeIo::ReadAll(_up[0], &message, sizeof message);
}

// Compares the whole key, so longer names that begin the same do not match. The file counts in kB:
// 2048 becomes 2097152 bytes.
std::size_t ReplaySnapshots::ProportionalBytes(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    while (in >> key) {
        if (key == "Pss:") {
            std::size_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        std::string rest;
        std::getline(in, rest);
    }
    return 0;
}

// A shared page counts in each process only by its share, so the sum does not count it once per
// copy.
std::size_t ReplaySnapshots::ParkedBytes() const {
    std::size_t total = 0;
    for (const Parked& p : _parked) total += ProportionalBytes(p.pid);
    return total;
}

}  // namespace toyfront
