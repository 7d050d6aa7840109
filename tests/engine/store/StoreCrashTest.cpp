// Kills a process that saves in a loop (engine_store_crash_child) with SIGKILL at seeded random
// moments, then checks that the store opens cleanly and holds exactly the last committed save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/CrashProtocol.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace engine {
namespace {
namespace fs = std::filesystem;
using crashtest::Message;

constexpr int kKills = 1000;
// Each directory starts empty, so the first kill in it can land while the schema is created.
constexpr int kKillsPerDir = 50;
constexpr unsigned kSeed = 20240611;
// Delays: from spawn for kills meant to land in start-up and open (a child takes roughly
// 10-20 ms from spawn to its first report), from the child's first report for kills meant to
// land in the save loop, and a few long runs so that the WAL grows to its automatic checkpoint
// while the child can still be killed.
constexpr int kFirstOpenMinUs = 4000, kFirstOpenMaxUs = 20000;
constexpr int kEarlyMaxUs = 20000;
constexpr int kLoopMaxUs = 8000;
constexpr int kLongMinUs = 250000, kLongMaxUs = 700000;
constexpr int kReplyTimeoutMs = 30000;

class Child {
public:
    Child(const fs::path& dir) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        _read = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
        std::string exe = TOYFRONT_STORE_CRASH_CHILD, d = dir.string(), fd = std::to_string(kChildFd);
        char* argv[] = {exe.data(), d.data(), fd.data(), nullptr};
        if (posix_spawn(&_pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
    }
    ~Child() {
        Kill();
        if (_read >= 0) close(_read);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return _pid > 0 && _read >= 0; }

    // Blocks until one message arrives; false on end of stream or time-out.
    bool ReadOne(Message& m, int timeoutMs) {
        pollfd p{_read, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        return ReadExact(m);
    }

    // SIGKILL and reap; true when the child died of that signal (and not before it on its own).
    bool Kill() {
        if (_pid <= 0) return false;
        kill(_pid, SIGKILL);
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // After the child is gone: every message it wrote.
    void ReadRest(std::vector<Message>& out) {
        Message m;
        while (ReadExact(m)) out.push_back(m);
    }

private:
    static constexpr int kChildFd = 3;
    bool ReadExact(Message& m) {
        char* p = reinterpret_cast<char*>(&m);
        size_t got = 0;
        while (got < sizeof m) {
            ssize_t r = read(_read, p + got, sizeof m - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
    pid_t _pid = -1;
    int _read = -1;
};

void SleepMicros(int us) {
    timespec t{us / 1000000, (us % 1000000) * 1000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

// Changes when a checkpoint writes into the database file.
std::string DatabaseStamp(const fs::path& dir) {
    struct stat st {};
    if (stat((dir / "settings.db").c_str(), &st) != 0) return "none";
    return std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

bool HasAsideFile(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

std::string Describe(const std::vector<Message>& messages) {
    static const char* names[] = {"?", "ready", "save-begin", "save-end", "failed"};
    std::string s;
    size_t from = messages.size() > 6 ? messages.size() - 6 : 0;
    for (size_t i = from; i < messages.size(); ++i)
        s += std::string(names[messages[i].kind < 5 ? messages[i].kind : 0]) + " " +
             std::to_string(messages[i].iteration) + "; ";
    return s.empty() ? "no messages" : s;
}

TEST(SettingsStoreCrash, SigkillAtRandomMomentsLeavesExactlyTheLastCommittedSave) {
    test::TempDir root;
    std::mt19937 rng(kSeed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    int kills = 0, duringStartUp = 0, beforeFirstSave = 0, betweenSaves = 0, midSaveOld = 0, midSaveNew = 0;
    int longRuns = 0, highestIteration = 0, firstOpenKills = 0, checkpointRuns = 0;
    fs::path dir;
    int verified = 0;  // the iteration the store held after the previous kill

    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        if (k % kKillsPerDir == 0) {
            dir = root.path() / ("run" + std::to_string(k / kKillsPerDir));
            verified = 0;
        }
        const bool firstOpen = k % kKillsPerDir == 0;
        const int pick = uniform(0, 99);
        const bool early = firstOpen || pick < 12;
        const bool longRun = !early && pick >= 98;
        const int delayUs = firstOpen ? uniform(kFirstOpenMinUs, kFirstOpenMaxUs)
                            : early   ? uniform(0, kEarlyMaxUs)
                            : longRun ? uniform(kLongMinUs, kLongMaxUs)
                                      : uniform(0, kLoopMaxUs);
        longRuns += longRun;
        const std::string stampBefore = DatabaseStamp(dir);

        std::vector<Message> messages;
        {
            Child child(dir);
            ASSERT_TRUE(child.started()) << "could not start " << TOYFRONT_STORE_CRASH_CHILD;
            if (!early) {
                Message m;
                ASSERT_TRUE(child.ReadOne(m, kReplyTimeoutMs)) << "child sent nothing";
                messages.push_back(m);
            }
            SleepMicros(delayUs);
            ASSERT_TRUE(child.Kill()) << "child ended before it was killed: " << Describe(messages);
            child.ReadRest(messages);
        }
        ++kills;
        if (firstOpen && messages.empty() && fs::exists(dir / "settings.db")) ++firstOpenKills;
        if (stampBefore != "none" && DatabaseStamp(dir) != stampBefore) ++checkpointRuns;

        // What the child got to, and so what the store must hold.
        int lowest = verified, highest = verified;
        enum { StartUp, BeforeFirst, Between, MidSave } phase = StartUp;
        if (!messages.empty()) {
            ASSERT_EQ(messages.front().kind, crashtest::kReady) << Describe(messages);
            ASSERT_EQ(static_cast<int>(messages.front().iteration), verified)
                << "child read another state than was verified";
            const Message& last = messages.back();
            ASSERT_NE(last.kind, crashtest::kFailed) << "child reported a failure: " << Describe(messages);
            const int it = static_cast<int>(last.iteration);
            if (last.kind == crashtest::kReady) {
                phase = BeforeFirst;
            } else if (last.kind == crashtest::kSaveEnd) {
                phase = Between;
                lowest = highest = it;
            } else {
                phase = MidSave;
                lowest = it - 1;
                highest = it;
            }
        }

        LogCapture log;
        Log::setEchoToStderr(false);  // a thousand "opened" lines; failures print their line below
        auto store = SettingsStore::OpenFile(dir);
        Log::setEchoToStderr(true);
        ASSERT_TRUE(store->isPersistent());
        for (const auto& [level, line] : log.lines())
            ASSERT_LT(static_cast<int>(level), static_cast<int>(LogLevel::Warning)) << line;
        ASSERT_FALSE(HasAsideFile(dir)) << "a killed save made the store look damaged";
        ASSERT_TRUE(store->IntegrityCheck());
        int n = -1;
        const std::string mismatch = crashtest::CheckState(*store, n);
        ASSERT_EQ(mismatch, "") << "keys disagree after " << Describe(messages);
        ASSERT_GE(n, lowest) << Describe(messages);
        ASSERT_LE(n, highest) << Describe(messages);

        switch (phase) {
            case StartUp:
                ++duringStartUp;
                break;
            case BeforeFirst:
                ++beforeFirstSave;
                break;
            case Between:
                ++betweenSaves;
                break;
            case MidSave:
                n == highest ? ++midSaveNew : ++midSaveOld;
                break;
        }
        verified = n;
        highestIteration = std::max(highestIteration, n);
    }

    std::printf(
        "[ store crash ] %d SIGKILLs (seed %u): %d during start-up/open (%d of them in a directory's first "
        "open, with the "
        "file begun), %d after open before the first save, %d between saves, %d mid-save (%d found the old "
        "state, %d the "
        "new); %d long runs, %d runs checkpointed into the database file; highest iteration %d\n",
        kills, kSeed, duringStartUp, firstOpenKills, beforeFirstSave, betweenSaves, midSaveOld + midSaveNew,
        midSaveOld, midSaveNew, longRuns, checkpointRuns, highestIteration);
    std::fflush(stdout);
    ::testing::Test::RecordProperty("kills", kills);
    ::testing::Test::RecordProperty("killsMidSave", midSaveOld + midSaveNew);
    ::testing::Test::RecordProperty("killsBetweenSaves", betweenSaves + beforeFirstSave);
    ::testing::Test::RecordProperty("killsDuringStartUp", duringStartUp);
}

}  // namespace
}  // namespace engine
