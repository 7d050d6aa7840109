// What the command line names on disk is checked before anything runs, concurrent battle runs on
// one profile take turns instead of overwriting each other, and a stop signal ends the game the
// way closing its window does.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

// Checks the command line at two levels. The path test calls CheckOptionPaths inside this process,
// while the other tests start the real executable with Spawn, collect its exit status with WaitFor
// and then open the settings store it left behind. The store is opened after the processes have
// ended, because a running game holds its data directory. The environment declared here is handed
// on to those processes.
extern char** environ;

namespace toyfront {
namespace {

namespace fs = std::filesystem;
using engine::test::TempDir;

TEST(CommandLine, PathsThatCannotServeAreRefusedWithOneLine) {
    TempDir tmp("paths");
    std::ofstream(tmp.path() / "file") << "x";
    const std::string t = tmp.path().string();
    struct Row {
        std::string dataDir, screenshot;
        std::string error;  // empty: accepted
    };
    // The two options treat a missing folder differently: the data directory is created with its
    // parents, as /new/data shows, while the screenshot's folder must already exist. /proc is a
    // directory but refuses new files, so being a directory is not enough to pass.
    const Row rows[] = {
        {t + "/file", "", "--data-dir '" + t + "/file' is not a directory"},
        {t + "/file/sub", "", "--data-dir '" + t + "/file/sub' cannot be created (Not a directory)"},
        {"/proc", "", "--data-dir '/proc' cannot hold files (No such file or directory)"},
        {t + "/new/data", "", ""},
        {"", t + "/missing/shot.png",
         "--screenshot '" + t + "/missing/shot.png': the folder '" + t + "/missing' does not exist"},
        {"", t, "--screenshot '" + t + "' is a directory"},
        {"", t + "/shot.png", ""},
    };
    for (const Row& r : rows) {
        Options o;
        o.dataDir = r.dataDir;
        o.screenshot = r.screenshot;
        EXPECT_EQ(CheckOptionPaths(o), r.error) << r.dataDir << r.screenshot;
    }
    EXPECT_TRUE(fs::is_directory(tmp.path() / "new" / "data"));
    EXPECT_TRUE(fs::is_empty(tmp.path() / "new" / "data")) << "the check leaves no file behind";
}

pid_t Spawn(const std::vector<std::string>& args) {
    // argv needs writable pointers, so the arguments are copied. The pointers lead into these
    // strings, which must stay unchanged until posix_spawn returns.
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// The exit status, or -1 when the process did not end within the time.
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // With WNOHANG waitpid returns 0 while the process still runs, and the loop goes on. Death
        // by a signal is reported as 128 plus its number, so an unhandled SIGTERM (15) gives 143
        // and cannot pass for a clean 0.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // After SIGKILL this wait may block: it reaps the process, so none is left holding the
            // data directory.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(CommandLine, AStopSignalEndsAHeadlessGameAndItsStoreIsSaved) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir data("signal");
        const pid_t pid = Spawn(
            {TOYFRONT_EXECUTABLE, "--headless", "--frames", "1000000", "--data-dir", data.path().string()});
        // Must stop the test on a failed spawn: kill with -1 would signal every process this user
        // may signal.
        ASSERT_GT(pid, 0);
        // Until the store exists the game is still starting.
        for (int i = 0; i < 500 && !fs::exists(data.path() / "settings.db"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The store file can appear before the game has finished starting, so it gets another half
        // second before the signal.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(pid, signal);
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 0) << "a clean end, not a kill";
        EXPECT_FALSE(fs::exists(data.path() / "settings.db-wal")) << "closed cleanly: the -wal folded in";
        auto store = engine::SettingsStore::OpenFile(data.path());
        EXPECT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->isReadOnly()) << "the game let go of its data directory";
    }
}

TEST(CommandLine, ConcurrentBattleRunsOnOneProfileAreAllCounted) {
    TempDir data("concurrent");
    // Seeds 1 to 6 all end in a decision within the minute, so each run counts one battle.
    constexpr int kRuns = 6;
    std::vector<pid_t> pids;
    for (int i = 0; i < kRuns; ++i)
        pids.push_back(
            Spawn({TOYFRONT_EXECUTABLE, "simulate", "--points", "150", "--seed", std::to_string(i + 1),
                   "--max-seconds", "60", "--data-dir", data.path().string()}));
    int coinsPaid = 0;
    // Waiting begins after all runs have been started, so that they overlap. The long limit leaves
    // room for runs that queue for the profile.
    for (pid_t pid : pids) {
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(300)), 0);
    }
    auto store = engine::SettingsStore::OpenFile(data.path());
    // Each decided battle adds one to either counter, so a run that overwrote another's save would
    // bring the sum below 6.
    EXPECT_EQ(store->GetInt("countWins") + store->GetInt("countLose"), kRuns) << "every battle counted";
    coinsPaid = store->GetInt("money");
    EXPECT_EQ(store->GetInt("earnedGoldForAchievement"), coinsPaid) << "every reward paid and counted";
    EXPECT_GT(coinsPaid, 0);
}

}  // namespace
}  // namespace toyfront
