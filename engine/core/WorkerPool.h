#pragma once
// A few long-lived threads that split a loop over an index range with the calling thread. For
// engine systems whose per-frame work is many independent items (the crowd's agents): each
// call hands the range out in chunks, runs chunks on the caller too, and returns when every
// chunk is done. Game code never runs here; the caller stays the main thread.
//
// Each running chunk gets a lane number in [0, lanes()): the caller is lane 0, and no two
// chunks that run at the same time share a lane, so per-lane scratch (a query object, a
// buffer) needs no lock. Which chunk runs on which lane changes from run to run: work whose
// result must not depend on it may only write what belongs to its own items.
//
// Between calls the workers spin briefly (a frame's loops follow each other closely), then
// sleep until the next call. The body must not throw.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

class WorkerPool {
public:
    // lanes: threads working on a call, the caller included (1 = everything on the caller).
    explicit WorkerPool(int lanes);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: as many lanes as cores, at most sixteen. Started on first use, and
    // again in a forked child (which has none of its parent's threads); its workers are
    // stopped at exit.
    static WorkerPool& Shared();

    int lanes() const { return static_cast<int>(_threads.size()) + 1; }

    // Ends and joins the workers once the running call (if any) is done; later calls run on
    // the caller alone.
    void StopWorkers();

    // One turn of a wait loop that checks memory another thread will write.
    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
        asm volatile("yield");
#endif
    }

    // Calls body(begin, end, lane) over [0, count) in chunks of at most `chunk` items and
    // returns when all have run. Without workers, or for a range of one chunk, the caller
    // runs the whole range in one call. Calls from several threads at once take turns.
    template <class Body>
    void ParallelFor(int count, int chunk, Body&& body) {
        using Plain = std::remove_reference_t<Body>;
        Run(count, chunk, &Invoke<Plain>, const_cast<void*>(static_cast<const void*>(&body)));
    }

    // The same, but while the workers take the chunks the caller runs alongside() instead,
    // then takes what is left and waits for the rest. alongside() may wait for items the
    // workers finish (the workers take every chunk, so each one comes). Without workers the
    // caller runs the whole range first, then alongside(). Returns whether workers ran it.
    template <class Body, class Alongside>
    bool ParallelForAlongside(int count, int chunk, Body&& body, Alongside&& alongside) {
        using Plain = std::remove_reference_t<Body>;
        using Side = std::remove_reference_t<Alongside>;
        return RunAlongside(count, chunk, &Invoke<Plain>, const_cast<void*>(static_cast<const void*>(&body)),
                            &CallSide<Side>, const_cast<void*>(static_cast<const void*>(&alongside)));
    }

private:
    using Call = void (*)(void* body, int begin, int end, int lane);
    using Side = void (*)(void* alongside);
    template <class Alongside>
    static void CallSide(void* alongside) {
        (*static_cast<Alongside*>(alongside))();
    }
    bool RunAlongside(int count, int chunk, Call call, void* body, Side side, void* alongside);
    void Start(int count, int chunk, Call call, void* body);
    void Finish();
    template <class Body>
    static void Invoke(void* body, int begin, int end, int lane) {
        (*static_cast<Body*>(body))(begin, end, lane);
    }

    void Run(int count, int chunk, Call call, void* body);
    void Work(int lane);
    void Drain(int lane);

    std::vector<std::thread> _threads;
    std::mutex _turn;  // one job at a time
    // The job being run; written by the caller before `_epoch` moves on.
    Call _call = nullptr;
    void* _body = nullptr;
    int _count = 0;
    int _chunk = 1;
    std::atomic<int> _next{0};
    std::atomic<int> _busy{0};          // workers still inside the current job
    std::atomic<std::uint32_t> _epoch{0};  // bumped for each job
    std::atomic<bool> _stop{false};
};

}  // namespace engine
