#include "engine/core/WorkerPool.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// How long an idle worker keeps checking for the next job before it sleeps: a frame runs its
// loops a few microseconds apart, and a sleeping thread takes tens of microseconds to wake.
constexpr auto kSpin = std::chrono::microseconds(100);

// Spins while `value` still holds `old`, for up to kSpin; true when it changed.
template <class T>
bool SpinWhile(const std::atomic<T>& value, T old) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 0;; ++i) {
        if (value.load(std::memory_order_acquire) != old) return true;
        WorkerPool::Pause();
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
    StopWorkers();
}

void WorkerPool::StopWorkers() {
    const std::lock_guard<std::mutex> turn(_turn);
    _stop.store(true, std::memory_order_release);
    _epoch.fetch_add(1, std::memory_order_acq_rel);
    _epoch.notify_all();
    for (std::thread& t : _threads) t.join();
    _threads.clear();
}

namespace {
// The process's pool. A forked child gets a pool of its own; the parent's object is left
// alone there (its threads are not in the child) and kept reachable.
std::mutex g_sharedGuard;
WorkerPool* g_shared = nullptr;
std::atomic<WorkerPool*> g_current{nullptr};  // g_shared once it is this process's own
std::vector<WorkerPool*> g_parents;
pid_t g_owner = 0;
bool g_exiting = false;

// In a forked child, before fork() returns there: the next Shared() starts the child's pool.
void OnForkChild() {
    g_current.store(nullptr, std::memory_order_relaxed);
}

// At exit the workers are stopped and joined, so what runs after (the leak check of a
// sanitizer build stops every thread to scan it) finds the main thread alone. Anything that
// still asks for the pool then gets one without workers.
void StopShared() {
    const std::lock_guard<std::mutex> lock(g_sharedGuard);
    g_exiting = true;
    if (g_shared && g_owner == getpid()) g_shared->StopWorkers();
}
}  // namespace

WorkerPool& WorkerPool::Shared() {
    // Asked for several times a frame: the pool once started costs one load.
    if (WorkerPool* pool = g_current.load(std::memory_order_acquire)) return *pool;
    const std::lock_guard<std::mutex> lock(g_sharedGuard);
    if (WorkerPool* pool = g_current.load(std::memory_order_relaxed)) return *pool;
    if (g_shared) g_parents.push_back(g_shared);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    g_shared = new WorkerPool(g_exiting ? 1 : std::min(cores, 16));
    if (g_owner == 0) {
        // Once per process; a forked child inherits both.
        std::atexit(StopShared);
        pthread_atfork(nullptr, nullptr, OnForkChild);
    }
    g_owner = getpid();
    g_current.store(g_shared, std::memory_order_release);
    return *g_shared;
}

void WorkerPool::Run(int count, int chunk, Call call, void* body) {
    if (count <= 0) return;
    chunk = std::max(1, chunk);
    if (_threads.empty() || count <= chunk) {
        call(body, 0, count, 0);
        return;
    }
    const std::lock_guard<std::mutex> turn(_turn);
    Start(count, chunk, call, body);
    Drain(0);
    Finish();
}

bool WorkerPool::RunAlongside(int count, int chunk, Call call, void* body, Side side, void* alongside) {
    if (count <= 0) {
        side(alongside);
        return false;
    }
    chunk = std::max(1, chunk);
    if (_threads.empty()) {
        call(body, 0, count, 0);
        side(alongside);
        return false;
    }
    const std::lock_guard<std::mutex> turn(_turn);
    Start(count, chunk, call, body);
    side(alongside);
    Drain(0);
    Finish();
    return true;
}

void WorkerPool::Start(int count, int chunk, Call call, void* body) {
    _call = call;
    _body = body;
    _count = count;
    _chunk = chunk;
    _next.store(0, std::memory_order_relaxed);
    _busy.store(static_cast<int>(_threads.size()), std::memory_order_relaxed);
    _epoch.fetch_add(1, std::memory_order_acq_rel);
    _epoch.notify_all();
}

void WorkerPool::Finish() {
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
