#pragma once
// Answers queued by an in-process host (the desktop shell, the scripted host), each held back
// until a frame later than the one it was queued in, so that no answer can reach the game while
// the call that caused it is still running.
#include <cstdint>
#include <deque>
#include <vector>

#include "game/hostshell/HostMessage.h"

namespace toyfront {

class HostAnswerQueue {
public:
    void Push(HostMessage message);
    // Moves the messages queued before the current frame to out, oldest first.
    void TakeDue(std::vector<HostMessage>& out);
    std::size_t size() const { return _queue.size(); }
    void Clear() { _queue.clear(); }

private:
    struct Entry {
        long long frame;
        HostMessage message;
    };
    std::deque<Entry> _queue;
};

}  // namespace toyfront
