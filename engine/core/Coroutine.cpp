#include "engine/core/Coroutine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
Runtime::Impl& M() {
    return Runtime::Current().impl();
}
void Queue(Coroutine::Handle h, detail::WaitKind kind) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.predicate = nullptr;
    w.frameQueued = static_cast<std::uint64_t>(M().frameCount);
}
}  // namespace

void Coroutine::promise_type::unhandled_exception() {
    // A sequence that throws ends there; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Timed sequence ended by an exception: ", e.what());
    } catch (...) {
        Log::Error("Timed sequence ended by an unknown exception");
    }
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
    Queue(h, detail::WaitKind::Frame);
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
    Queue(h, detail::WaitKind::Seconds);
    h.promise().wait.until = M().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
    Queue(h, detail::WaitKind::Realtime);
    h.promise().wait.until = M().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Coroutine::Handle h) {
    Queue(h, detail::WaitKind::Until);
    h.promise().wait.predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Coroutine::Handle h) {
    Queue(h, detail::WaitKind::While);
    h.promise().wait.predicate = std::move(predicate);
}

void Coroutine::await_suspend(Handle parent) {
    auto& m = M();
    Runtime::Impl::CoroutineEntry* self = m.currentCoroutine;
    Queue(parent, detail::WaitKind::Child);
    if (!self || !_handle) {
        // Awaited outside the scheduler or an empty sequence: nothing to wait for.
        parent.promise().wait.kind = detail::WaitKind::Frame;
        return;
    }
    auto* child = m.StartCoroutine(self->owner, Release(), self->id);
    parent.promise().wait.child = child->id;
    // A child that finished at once lets the parent go on in the next sequence pass.
}

}  // namespace engine
