#include "engine/core/WorkerPool.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace engine {

namespace {

// How long an idle worker keeps checking for the next job before it sleeps: a frame runs its
// loops a few microseconds apart, and a sleeping thread takes tens of microseconds to wake.
constexpr auto kSpin = std::chrono::microseconds(100);

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

// Spins while `value` still holds `old`, for up to kSpin; true when it changed.
template <class T>
bool SpinWhile(const std::atomic<T>& value, T old) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 0;; ++i) {
        if (value.load(std::memory_order_acquire) != old) return true;
        Relax();
        if ((i & 255) == 255 && std::chrono::steady_clock::now() >= until) return false;
    }
}

}  // namespace

WorkerPool::WorkerPool(int lanes) {
    for (int lane = 1; lane < lanes; ++lane) {
        try {
            _threads.emplace_back([this, lane] { Work(lane); });
        } catch (const std::system_error&) {
            break;  // fewer lanes: the same work, spread thinner
        }
    }
}

WorkerPool::~WorkerPool() {
    _stop.store(true, std::memory_order_release);
    _epoch.fetch_add(1, std::memory_order_acq_rel);
    _epoch.notify_all();
    for (std::thread& t : _threads) t.join();
}

WorkerPool& WorkerPool::Shared() {
    // Never destroyed: workers asleep at exit are simply ended with the process. A forked
    // child gets a pool of its own; the parent's object is left alone, its threads are not
    // in this process.
    static std::mutex guard;
    static WorkerPool* pool = nullptr;
    static std::vector<WorkerPool*> parents;  // kept reachable: their memory is a copy of the parent's
    static pid_t owner = 0;
    const std::lock_guard<std::mutex> lock(guard);
    if (!pool || owner != getpid()) {
        if (pool) parents.push_back(pool);
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        pool = new WorkerPool(std::min(cores, 16));
        owner = getpid();
    }
    return *pool;
}

void WorkerPool::Run(int count, int chunk, Call call, void* body) {
    if (count <= 0) return;
    chunk = std::max(1, chunk);
    if (_threads.empty() || count <= chunk) {
        call(body, 0, count, 0);
        return;
    }
    const std::lock_guard<std::mutex> turn(_turn);
    _call = call;
    _body = body;
    _count = count;
    _chunk = chunk;
    _next.store(0, std::memory_order_relaxed);
    _busy.store(static_cast<int>(_threads.size()), std::memory_order_relaxed);
    _epoch.fetch_add(1, std::memory_order_acq_rel);
    _epoch.notify_all();
    Drain(0);
    // Every worker takes part in every job (it may find nothing left), so the job's fields
    // stay untouched until the last one is out.
    for (int busy = _busy.load(std::memory_order_acquire); busy != 0;
         busy = _busy.load(std::memory_order_acquire)) {
        if (!SpinWhile(_busy, busy)) _busy.wait(busy, std::memory_order_acquire);
    }
}

void WorkerPool::Drain(int lane) {
    for (int begin = _next.fetch_add(_chunk, std::memory_order_relaxed); begin < _count;
         begin = _next.fetch_add(_chunk, std::memory_order_relaxed))
        _call(_body, begin, std::min(begin + _chunk, _count), lane);
}

void WorkerPool::Work(int lane) {
    std::uint32_t seen = 0;
    for (;;) {
        while (_epoch.load(std::memory_order_acquire) == seen) {
            if (!SpinWhile(_epoch, seen)) _epoch.wait(seen, std::memory_order_acquire);
        }
        seen = _epoch.load(std::memory_order_acquire);
        if (_stop.load(std::memory_order_acquire)) return;
        Drain(lane);
        if (_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) _busy.notify_one();
    }
}

}  // namespace engine
