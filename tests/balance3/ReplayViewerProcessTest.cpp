// The replay viewer the desktop opens from a result panel: the game's own program started on the
// replay file, one viewer at a time, closed with the game. A stand-in program notes how it was
// started and stays open, as the viewer's window would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ReplayViewerProcess.h"
#include "game/panels/LanguageManager.h"

namespace toyfront {
namespace {

namespace fs = std::filesystem;

// Starts real processes to check how the replay viewer is opened, replaced and closed. SetUp
// writes a small shell script as the viewer program; it appends its process id and arguments to a
// file, which Calls and WaitForCalls read back, while Alive asks the system whether such a process
// still exists. Open, running and the end of a ReplayViewerProcess object are then judged by what
// the script noted. Each test has its own temporary directory, so the notes of one never reach
// another.
class ReplayViewerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/toyfront-viewer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        program = (dir / "viewer").string();
        // The script notes its process id and then replaces itself with sleep through exec, so the
        // noted id stays that of the running viewer. Its second argument is the replay path; one
        // containing "quick" makes it exit at once. The stream is a temporary, closed before the
        // script is first run.
        std::ofstream(program) << "#!/bin/sh\n"
                                  "echo \"$$ $*\" >> '"
                               << (dir / "calls").string()
                               << "'\n"
                                  "case \"$2\" in *quick*) exit 0 ;; esac\n"
                                  "exec sleep 60\n";
        ::chmod(program.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stand-in's starts so far: "PID ARGS..." a line.
    std::vector<std::string> Calls() const {
        // Before the first start there is no file, and the result is an empty list.
        std::vector<std::string> out;
        std::ifstream in(dir / "calls");
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Waits (a few seconds at most) for the stand-in to have started n times.
    std::vector<std::string> WaitForCalls(std::size_t n) const {
        // 500 rounds of 10 ms make about five seconds. On a timeout it returns what is there, so
        // callers check the size before they index.
        for (int i = 0; i < 500 && Calls().size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Calls();
    }
    // stol stops at the first space, so "4711 replay ..." gives 4711.
    static pid_t Pid(const std::string& call) { return static_cast<pid_t>(std::stol(call)); }
    // Signal 0 sends nothing and only asks whether the process exists. An exited child that nobody
    // has waited for still exists in this sense, so the checks for a closed viewer also require
    // that it was reaped.
    static bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

    fs::path dir;
    std::string program;
};

TEST_F(ReplayViewerProcessTest, OneViewerAFileClosedWithTheGame) {
    const std::string a = (dir / "battle-a.json").string(), b = (dir / "battle-b.json").string();
    // Declared outside the block so that the second id can still be checked after the viewer
    // object is gone.
    pid_t first = 0, second = 0;
    {
        ReplayViewerProcess viewer(program, 800, 600);
        std::string error;
        ASSERT_TRUE(viewer.Open(a, error)) << error;
        auto calls = WaitForCalls(1);
        ASSERT_EQ(calls.size(), 1u);
        first = Pid(calls[0]);
        EXPECT_EQ(calls[0], std::to_string(first) + " replay " + a + " --size 800x600 --lang en");
        EXPECT_TRUE(viewer.running());

        // The same battle again: the open viewer stays, no second one.
        ASSERT_TRUE(viewer.Open(a, error)) << error;
        // A start that must not happen cannot be waited for, so this gives a wrongly started
        // second viewer time to leave its note.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(Calls().size(), 1u);

        // Another battle: the first viewer closes, the new one opens.
        ASSERT_TRUE(viewer.Open(b, error)) << error;
        // The notes are appended, so two lines mean the first start and this one, not two new
        // viewers.
        calls = WaitForCalls(2);
        ASSERT_EQ(calls.size(), 2u);
        second = Pid(calls[1]);
        EXPECT_EQ(calls[1], std::to_string(second) + " replay " + b + " --size 800x600 --lang en");
        EXPECT_FALSE(Alive(first));
        EXPECT_TRUE(Alive(second));
    }
    // Nothing waits here, so the destructor must have ended and reaped the process before it
    // returned.
    EXPECT_FALSE(Alive(second)) << "the viewer closes with the game";
}

TEST_F(ReplayViewerProcessTest, AViewerClosedByThePlayerIsNoLongerRunning) {
    ReplayViewerProcess viewer(program, 1280, 720);
    std::string error;
    ASSERT_TRUE(viewer.Open((dir / "quick.json").string(), error)) << error;
    bool running = true;
    // The script needs a moment to exit, so running may still be true in the first rounds.
    for (int i = 0; i < 500 && running; ++i) {
        running = viewer.running();
        if (running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(running);
    // And the next open starts a new one.
    ASSERT_TRUE(viewer.Open((dir / "quick.json").string(), error)) << error;
    // The same file is opened again, yet a second start is expected: an open viewer is kept only
    // while it still runs.
    EXPECT_EQ(WaitForCalls(2).size(), 2u);
}

TEST_F(ReplayViewerProcessTest, AProgramThatCannotStartSaysWhy) {
    // The empty path stands for a program that was not found. With the missing file, the failed
    // start must come back from Open itself as an error, not show up later as a viewer that ended
    // early.
    const struct {
        std::string program;
        std::string reason;
    } rows[] = {{"", "cannot be found"}, {(dir / "missing").string(), "could not start"}};
    for (const auto& r : rows) {
        ReplayViewerProcess viewer(r.program, 1280, 720);
        std::string error;
        EXPECT_FALSE(viewer.Open((dir / "battle.json").string(), error)) << r.program;
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
        EXPECT_FALSE(viewer.running());
    }
}

TEST_F(ReplayViewerProcessTest, TheFileIsPassedAsAnAbsolutePathNeverAnOptionInTheGamesLanguage) {
    const ReplayViewerProcess viewer(program, 1280, 720);
    // The language is a static shared by the tests in this process, so it is put back at the end.
    const Language saved = LanguageManager::mLanguage;
    for (const auto& [language, lang] :
         {std::pair{Language::English, "en"}, std::pair{Language::Chinese, "zh"}}) {
        LanguageManager::mLanguage = language;
        // Passed as it stands, "--seek=5" would read as an option; as an absolute path it begins
        // with a slash. The name with a space must stay one argument, which the count of seven
        // confirms.
        for (const char* file : {"battle.json", "--seek=5", "dir with space/b.json"}) {
            const std::vector<std::string> args = viewer.Arguments(file);
            ASSERT_EQ(args.size(), 7u);
            EXPECT_EQ(args[0], program);
            EXPECT_EQ(args[1], "replay");
            EXPECT_TRUE(fs::path(args[2]).is_absolute()) << args[2];
            EXPECT_EQ(fs::path(args[2]).filename(), fs::path(file).filename());
            EXPECT_EQ(args[3], "--size");
            EXPECT_EQ(args[4], "1280x720");
            EXPECT_EQ(args[5], "--lang");
            EXPECT_EQ(args[6], lang) << "the viewer speaks the game's language";
        }
    }
    LanguageManager::mLanguage = saved;
}

TEST(ReplayViewerProcessOwnTest, TheGamesOwnProgramIsFound) {
    const std::string self = ReplayViewerProcess::OwnExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
    // The running program here is the test itself, so this name must follow the test executable if
    // that is renamed.
    EXPECT_EQ(fs::path(self).filename(), "replay_viewer_process_tests");
}

}  // namespace
}  // namespace toyfront
