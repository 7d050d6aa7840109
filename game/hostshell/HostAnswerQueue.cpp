#include "game/hostshell/HostAnswerQueue.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace toyfront {

namespace {

// Frames are counted from the start of each frame: a message queued during frame n (or between
// frames n and n + 1) is due from frame n + 1 on.
long long CurrentFrame() {
    return engine::Runtime::TryCurrent() ? engine::Time::frameCount() : 0;
}

}  // namespace

void HostAnswerQueue::Push(HostMessage message) {
    _queue.push_back({CurrentFrame(), std::move(message)});
}

void HostAnswerQueue::TakeDue(std::vector<HostMessage>& out) {
    const long long now = CurrentFrame();
    while (!_queue.empty() && _queue.front().frame < now) {
        out.push_back(std::move(_queue.front().message));
        _queue.pop_front();
    }
}

}  // namespace toyfront
