// The worker pool: every index of a range is handed out exactly once, on valid lanes, with
// no two chunks on one lane at the same time, over many calls in a row.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/WorkerPool.h"

namespace engine::test {
namespace {

TEST(WorkerPoolTest, HandsOutEveryIndexOnceOnLanesOfItsOwn) {
    struct Row {
        int lanes, count, chunk;
        const char* what;
    };
    const Row rows[] = {
        {4, 1000, 7, "uneven chunks"},
        {4, 3, 32, "a range of one chunk: the caller alone"},
        {1, 500, 16, "no workers: the caller alone"},
        {8, 64, 1, "chunks of one, more lanes than cores may have"},
        {3, 0, 8, "an empty range"},
    };
    for (const Row& r : rows) {
        WorkerPool pool(r.lanes);
        ASSERT_EQ(pool.lanes(), r.lanes) << r.what;
        for (int round = 0; round < 50; ++round) {
            std::vector<std::atomic<int>> hits(static_cast<std::size_t>(r.count));
            std::vector<std::atomic<int>> inLane(static_cast<std::size_t>(r.lanes));
            std::atomic<int> badLane{0}, sharedLane{0}, offCaller{0};
            const auto caller = std::this_thread::get_id();
            pool.ParallelFor(r.count, r.chunk, [&](int begin, int end, int lane) {
                if (lane < 0 || lane >= r.lanes) {
                    ++badLane;
                    return;
                }
                if (inLane[static_cast<std::size_t>(lane)].fetch_add(1) != 0) ++sharedLane;
                if ((lane == 0) != (std::this_thread::get_id() == caller)) ++offCaller;
                if (r.lanes > 1) {
                    EXPECT_LE(end - begin, r.chunk);
                }
                for (int i = begin; i < end; ++i) ++hits[static_cast<std::size_t>(i)];
                inLane[static_cast<std::size_t>(lane)].fetch_sub(1);
            });
            ASSERT_EQ(badLane.load(), 0) << r.what;
            ASSERT_EQ(sharedLane.load(), 0) << r.what;
            ASSERT_EQ(offCaller.load(), 0) << r.what << ": lane 0 is the caller, and only it";
            for (int i = 0; i < r.count; ++i)
                ASSERT_EQ(hits[static_cast<std::size_t>(i)].load(), 1) << r.what << ", index " << i;
        }
    }
}

TEST(WorkerPoolTest, WorkersReallyShareTheWork) {
    // Each chunk waits until another lane has started one: with one thread doing everything,
    // that would never happen and the loop would give up.
    WorkerPool pool(2);
    std::atomic<int> lanesSeen{0};
    std::atomic<bool> sawOther{false};
    pool.ParallelFor(2, 1, [&](int, int, int lane) {
        lanesSeen.fetch_or(1 << lane);
        for (int spin = 0; spin < 200000000 && lanesSeen.load() != 3; ++spin) std::this_thread::yield();
        if (lanesSeen.load() == 3) sawOther = true;
    });
    EXPECT_TRUE(sawOther.load());
}

TEST(WorkerPoolTest, CallersOnSeveralThreadsTakeTurns) {
    // Two runtimes on two threads may share the process's pool: each call still covers its
    // own range exactly once.
    WorkerPool pool(4);
    auto caller = [&pool](int count, bool* ok) {
        for (int round = 0; round < 200; ++round) {
            std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
            pool.ParallelFor(count, 5, [&](int begin, int end, int) {
                for (int i = begin; i < end; ++i) ++hits[static_cast<std::size_t>(i)];
            });
            for (const std::atomic<int>& h : hits)
                if (h.load() != 1) *ok = false;
        }
    };
    bool okA = true, okB = true;
    std::thread a(caller, 300, &okA), b(caller, 170, &okB);
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

TEST(WorkerPoolTest, TheCallerWorksAlongsideOnItemsTheWorkersFinish) {
    // The caller walks the range in order while the workers fill it: it waits for each item,
    // consumes it, and takes no chunk itself while it is busy. Without workers it runs after
    // the whole range is done.
    for (const int lanes : {1, 3}) {
        SCOPED_TRACE(lanes);
        WorkerPool pool(lanes);
        for (int round = 0; round < 20; ++round) {
            const int count = 700;
            std::vector<std::atomic<int>> done(static_cast<std::size_t>(count));
            std::atomic<int> laneZeroChunks{0};
            long consumed = 0;
            int missing = 0;
            const bool threaded = pool.ParallelForAlongside(
                count, 16,
                [&](int begin, int end, int lane) {
                    if (lane == 0) ++laneZeroChunks;
                    for (int i = begin; i < end; ++i) done[static_cast<std::size_t>(i)].store(i + 1, std::memory_order_release);
                },
                [&] {
                    for (int i = 0; i < count; ++i) {
                        if (lanes == 1 && done[static_cast<std::size_t>(i)].load() == 0) ++missing;
                        while (done[static_cast<std::size_t>(i)].load(std::memory_order_acquire) == 0) WorkerPool::Pause();
                        consumed += done[static_cast<std::size_t>(i)].load();
                    }
                });
            EXPECT_EQ(threaded, lanes > 1);
            EXPECT_EQ(consumed, 700L * 701L / 2);
            EXPECT_EQ(missing, 0) << "without workers the range runs first";
            if (lanes > 1) {
                EXPECT_EQ(laneZeroChunks.load(), 0) << "every chunk went to a worker";
            }
        }
    }
}

TEST(WorkerPoolTest, AStoppedPoolRunsEverythingOnTheCaller) {
    // As the process's pool is at exit: its workers joined, later calls still cover the range.
    WorkerPool pool(4);
    pool.StopWorkers();
    EXPECT_EQ(pool.lanes(), 1);
    const auto caller = std::this_thread::get_id();
    std::vector<int> hits(100);
    bool offCaller = false;
    pool.ParallelFor(100, 7, [&](int begin, int end, int lane) {
        if (lane != 0 || std::this_thread::get_id() != caller) offCaller = true;
        for (int i = begin; i < end; ++i) ++hits[static_cast<std::size_t>(i)];
    });
    EXPECT_FALSE(offCaller);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), 100);
}

TEST(WorkerPoolTest, AForkedChildGetsAPoolOfItsOwn) {
    // A child has none of its parent's threads: a job on the parent's pool would wait for them
    // for ever. The replay viewer's parked copies are such children.
    auto sum = [](int count) {
        std::atomic<long> total{0};
        WorkerPool::Shared().ParallelFor(count, 4, [&](int begin, int end, int) {
            for (int i = begin; i < end; ++i) total += i;
        });
        return total.load();
    };
    ASSERT_EQ(sum(1000), 499500L);  // the parent's pool has started its threads
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a hang ends the child instead of the test run
        _exit(sum(1000) == 499500L && sum(77) == 2926L ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(sum(500), 124750L);  // and the parent's still works
}

}  // namespace
}  // namespace engine::test
