#pragma once
// Timed sequences as C++20 coroutines. A behaviour member returning Coroutine is started with
// StartCoroutine, runs at once up to its first co_await, and is then resumed by the runtime in the
// "timed sequences" phase of a frame (after Update, before tweens and LateUpdate).
//
// What each wait means, at a fixed frame time dt:
//   co_await NextFrame{}                 resumes in the sequence phase of the next frame.
//   co_await WaitForSeconds{s}           resumes on the first frame whose Time::time() is at least
//                                        the time at the co_await plus s (scaled time: never while
//                                        the time scale is 0). s <= 0 behaves like NextFrame.
//                                        E.g. dt = 1/60 and s = 0.1 resume 6 frames later.
//   co_await WaitForSecondsRealtime{s}   the same on Time::unscaledTime().
//   co_await WaitUntil{pred}             resumes on the first frame (from the next one) where pred()
//                                        is true; WaitWhile{pred} while it is false.
//   co_await OtherCoroutine()            starts the child on the same behaviour and resumes once the
//                                        child has finished (possibly in the same frame).
// A sequence stops with StopCoroutine/StopAllCoroutines and when its object is deactivated or
// destroyed; disabling only the behaviour does not stop it. A stopped sequence's frame is
// destroyed without running further, so locals are released; code after the last co_await
// reached still runs up to the next co_await if the stop came from inside the sequence itself.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

namespace detail {
enum class WaitKind { Frame, Seconds, Realtime, Until, While, Child };
struct WaitState {
    WaitKind kind = WaitKind::Frame;
    double until = 0;                 // Seconds / Realtime: time to reach
    std::function<bool()> predicate;  // Until / While
    std::uint64_t child = 0;          // Child: the coroutine id waited on
    std::uint64_t frameQueued = 0;    // frame in which the wait began
};
}  // namespace detail

class Coroutine {
public:
    struct promise_type {
        detail::WaitState wait;
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : _handle(h) {}
    Coroutine(Coroutine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (_handle) _handle.destroy();
    }

    // Gives up ownership of the frame (the scheduler takes it).
    Handle Release() { return std::exchange(_handle, {}); }
    bool valid() const { return static_cast<bool>(_handle); }

    // Awaiting a coroutine from inside another runs it as a child (see above).
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
