#pragma once
// Parked copies of the whole replay viewer, one every few seconds of the battle, so that landing
// on any moment is waking the nearest copy before it and fighting only the steps between.
//
// A copy is this process forked at that step and blocked on a pipe: it holds the battle exactly
// as it stood, down to the random streams, the clocks and every object, and it shares with the
// others every memory page none of them has changed since. Woken for a target step, the parked
// copy forks once more and that new process goes on (it fights to the target and shows it); the
// parked copy stays for the next wake. The process that parks the copies (the keeper) must not
// have a window, a GL context or threads of its own: a fork keeps only the calling thread, and a
// woken copy opens its own window.
//
// The copies die with the keeper (and woken ones with their parked copy). POSIX (fork, pipes).
#include <cstddef>
#include <optional>
#include <vector>

namespace toyfront {

class ReplaySnapshots {
public:
    // What a copy is woken for: the step to land on and the viewer's pace to go on with.
    struct Wake {
        long long target = 0;
        double speed = 1.0;
        bool paused = false;
    };
    // What a woken copy tells the keeper.
    struct Message {
        enum class Kind : int { Shown = 1, Seek = 2, Closed = 3, Arrived = 4 };
        Kind kind = Kind::Shown;
        int from = 0;    // process id
        Wake wake;       // Seek: where to go
        int status = 0;  // Closed: the exit status
        long long arrivedStep = 0;

        static Message Of(Kind kind) {
            Message m;
            m.kind = kind;
            return m;
        }
    };

    ReplaySnapshots();
    ~ReplaySnapshots();
    ReplaySnapshots(const ReplaySnapshots&) = delete;
    ReplaySnapshots& operator=(const ReplaySnapshots&) = delete;

    // The keeper parks a copy of the process as it stands now, at step, and gets nullopt (also
    // when no copy could be made: the viewer then only loses speed). In a copy woken later, the
    // same call returns what the copy was woken for: that process is no longer the keeper.
    std::optional<Wake> Park(long long step);

    // The step of the latest parked copy at or before target; -1 when there is none.
    long long NearestAtOrBefore(long long target) const;
    // Wakes the latest copy at or before wake.target. False when there is none or it is gone.
    // The woken process names itself in its first message.
    bool WakeNearest(const Wake& wake);

    // A woken copy's word to the keeper (small enough to arrive whole).
    void Send(Message message) const;
    // The keeper's next message, waiting up to timeoutMs (0: none waiting). False when none came.
    bool Receive(Message& message, int timeoutMs) const;

    bool isKeeper() const { return _keeper; }
    std::size_t count() const { return _parked.size(); }
    // The memory the parked copies hold beyond what they share with the keeper: the sum of their
    // proportional set sizes (Linux /proc); 0 where that cannot be read.
    std::size_t ParkedBytes() const;
    // Proportional set size of one process (Linux /proc), bytes; 0 where it cannot be read.
    static std::size_t ProportionalBytes(int pid);

private:
    struct Parked {
        long long step = 0;
        int pid = -1;
        int command = -1;  // write end: wakes
    };
    void EndAll();

    std::vector<Parked> _parked;
    int _up[2] = {-1, -1};  // woken copies write, the keeper reads
    bool _keeper = true;
    std::optional<Wake> _wokenFor;
};

}  // namespace toyfront
