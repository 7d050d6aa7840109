// The line that says progress is not being saved, and a second game on a profile that another
// one holds: it shows the profile read-only, and takes it
// over when the first one closes, reading the first one's progress from disk instead of writing
// its own stale view over it. The first game is a real process (fork): the lock is between
// processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "app/SaveWarning.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/GameSetup.h"
#include "tests/reliability/SmallDisk.h"
#include "tests/support/TempDir.h"

namespace toyfront {
namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using Values = std::map<std::string, int>;

// The first game: a child process that owns dir, saves `first`, tells the test, then waits for
// Finish() to save `then` and exit, which releases the directory.
class FirstGame {
public:
    FirstGame(const fs::path& dir, const Values& first, const Values& then) {
        int up[2], down[2];
        if (pipe(up) != 0 || pipe(down) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(up[0]);
            close(down[1]);
            engine::Log::setLevel(engine::LogLevel::Error);
            int status = 0;
            {
                auto store = SettingsStore::OpenFile(dir);
                auto save = [&](const Values& values) {
                    for (const auto& [k, v] : values) store->SetInt(k, v);
                    return store->Save();
                };
                char c = 0;
                if (store->isReadOnly() || !save(first))
                    status = 3;
                else if (write(up[1], "R", 1) != 1 || read(down[0], &c, 1) != 1)
                    status = 4;
                else if (!save(then))
                    status = 5;
            }
            _exit(status);
        }
        close(up[1]);
        close(down[0]);
        _up = up[0];
        _down = down[1];
        char c = 0;
        _ready = _pid > 0 && read(_up, &c, 1) == 1 && c == 'R';
    }
    ~FirstGame() {
        if (_pid > 0) Finish();
    }
    FirstGame(const FirstGame&) = delete;
    FirstGame& operator=(const FirstGame&) = delete;

    bool ready() const { return _ready; }

    // Saves `then` and closes; true when the child did both.
    bool Finish() {
        if (_pid <= 0) return false;
        if (write(_down, "G", 1) != 1) {
        }
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        close(_up);
        close(_down);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t _pid = -1;
    int _up = -1, _down = -1;
    bool _ready = false;
};

void LoadContentOnce() {
    if (GameSetup::hasContent()) return;
    std::string error;
    ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
}

SettingsStore::OpenOptions RetryEvery(std::chrono::milliseconds every) {
    SettingsStore::OpenOptions o;
    o.ownerRetry = every;
    return o;
}

TEST(StoreTakeOver, TheSecondGameTakesTheProfileOverWithTheFirstOnesProgress) {
    engine::test::TempDir dir("take-over");
    FirstGame first(dir.path(), {{"money", 100}, {"countWins", 1}}, {{"money", 250}, {"countWins", 2}});
    ASSERT_TRUE(first.ready());

    auto second = SettingsStore::OpenFile(dir.path(), RetryEvery(std::chrono::milliseconds(0)));
    ASSERT_TRUE(second->isReadOnly());
    EXPECT_TRUE(second->waitingForOwner());
    EXPECT_EQ(second->GetInt("money"), 100);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(second->TakeOverWhenFree()) << "the first game still runs";
    // Progress the second game makes meanwhile is never saved: the first one's is what counts.
    second->SetInt("money", 999);
    second->SetInt("countLose", 1);
    EXPECT_FALSE(second->Save());

    ASSERT_TRUE(first.Finish());
    ASSERT_TRUE(second->TakeOverWhenFree());
    EXPECT_FALSE(second->isReadOnly());
    EXPECT_FALSE(second->waitingForOwner());
    EXPECT_FALSE(second->savesFailing());
    EXPECT_EQ(second->GetInt("money"), 250) << "read from disk again";
    EXPECT_EQ(second->GetInt("countWins"), 2);
    EXPECT_FALSE(second->HasKey("countLose")) << "the unsaved change was dropped";
    EXPECT_FALSE(second->hasUnsavedChanges());
    EXPECT_FALSE(second->TakeOverWhenFree()) << "once";

    second->SetInt("countWins", 3);
    ASSERT_TRUE(second->Save());
    // Still the owner: a third game reads it but cannot write.
    auto third = SettingsStore::OpenFile(dir.path());
    EXPECT_TRUE(third->isReadOnly());
    third.reset();
    second.reset();
    auto after = SettingsStore::OpenFile(dir.path());
    EXPECT_EQ(after->GetInt("countWins"), 3);
    EXPECT_EQ(after->GetInt("money"), 250);
}

TEST(StoreTakeOver, TheLockIsTriedOnlyOnceInEachRetryInterval) {
    engine::test::TempDir dir("take-over-wait");
    FirstGame first(dir.path(), {{"money", 10}}, {{"money", 20}});
    ASSERT_TRUE(first.ready());
    auto second = SettingsStore::OpenFile(dir.path(), RetryEvery(std::chrono::hours(1)));
    ASSERT_TRUE(second->waitingForOwner());
    ASSERT_TRUE(first.Finish());
    EXPECT_FALSE(second->TakeOverWhenFree()) << "the next try is an hour away";
    EXPECT_TRUE(second->isReadOnly());
    EXPECT_EQ(second->GetInt("money"), 10);
}

TEST(StoreTakeOver, TheWarningShowsWhileReadOnlyAndTheProfileFollowsTheTakeOver) {
    ASSERT_NO_FATAL_FAILURE(LoadContentOnce());
    engine::test::TempDir dir("take-over-game");
    // What the first game leaves: a profile with its coin balance and counters.
    FirstGame first(dir.path(), {{"money", 100}, {"countWins", 5}, {"playerLevel", 1}},
                    {{"money", 300}, {"countWins", 7}});
    ASSERT_TRUE(first.ready());

    auto store = SettingsStore::OpenFile(dir.path(), RetryEvery(std::chrono::milliseconds(0)));
    ASSERT_TRUE(store->isReadOnly());
    engine::Settings::Use(store.get());
    {
        engine::Runtime rt;
        PlayerData* pd = GameSetup::Install();
        ASSERT_NE(pd, nullptr);
        EXPECT_EQ(pd->countWins, 5);
        SaveWarning* warning = SaveWarning::Create();
        rt.Step(rt.frameSeconds());
        EXPECT_TRUE(warning->shown());
        EXPECT_NE(warning->line().find("Progress is not being saved"), std::string::npos) << warning->line();

        ASSERT_TRUE(first.Finish());
        rt.Step(rt.frameSeconds());
        EXPECT_FALSE(warning->shown()) << warning->line();
        EXPECT_EQ(pd->countWins, 7) << "the loaded profile follows the file";
        EXPECT_EQ(pd->gold(), 300);
        ++pd->countWins;
        pd->SaveData();
    }
    engine::Settings::Use(nullptr);
    store.reset();
    auto after = SettingsStore::OpenFile(dir.path());
    EXPECT_EQ(after->GetInt("countWins"), 8);
    EXPECT_EQ(after->GetInt("money"), 300);
}

TEST(StoreTakeOver, TheWarningShowsWhileSavesFailOnAFullDiskAndGoesOnceOneWorks) {
    ASSERT_NO_FATAL_FAILURE(LoadContentOnce());
    engine::test::TempDir tmp("warning-full");
    test::SmallDisk disk(tmp.path() / "disk", "2m");
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
    auto store = SettingsStore::OpenFile(tmp.path() / "disk" / "data");
    ASSERT_FALSE(store->isReadOnly());
    engine::Settings::Use(store.get());
    {
        engine::Runtime rt;
        PlayerData* pd = GameSetup::Install();
        ASSERT_NE(pd, nullptr);
        SaveWarning* warning = SaveWarning::Create();
        rt.Step(rt.frameSeconds());
        EXPECT_FALSE(warning->shown()) << warning->line();

        disk.Fill();
        // More than the last free bytes of the disk, and the coins, which save at once.
        for (int i = 0; i < 400; ++i)
            engine::Settings::SetString("note" + std::to_string(i), std::string(200, 'n'));
        pd->setGold(900);
        rt.Step(rt.frameSeconds());
        EXPECT_TRUE(store->hasUnsavedChanges());
        EXPECT_TRUE(warning->shown());
        EXPECT_EQ(warning->line(), "Progress is not being saved");

        disk.Free();
        pd->setGold(950);
        rt.Step(rt.frameSeconds());
        EXPECT_FALSE(store->hasUnsavedChanges());
        EXPECT_FALSE(warning->shown()) << warning->line();
    }
    engine::Settings::Use(nullptr);
}

}  // namespace
}  // namespace toyfront
