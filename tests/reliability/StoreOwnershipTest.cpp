// The settings store under the ways a profile used to get lost: several processes on one data
// directory, a concurrent first start, a file damaged between runs, and disks that take no
// writes. Processes are real (fork), since the lock is between processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/reliability/SmallDisk.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::test::TempDir;
using toyfront::test::SmallDisk;

// Each test makes a store in its own temporary directory, puts it under strain (forked processes,
// edited bytes, a full or read-only disk), opens it again and checks what it holds. MakeProfile
// supplies a main file together with its previous generation, and its stores are closed before a
// test edits the files. The children open with the long lock wait set here, because they queue for
// one directory. The parent opens with the default wait, after InChildren has reaped them.
SettingsStore::OpenOptions Waiting() {
    SettingsStore::OpenOptions o;
    o.lockWait = std::chrono::seconds(60);
    return o;
}

// Runs `body` in `count` child processes at once; true when every child exited with 0.
bool InChildren(int count, const std::function<int(int index)>& body) {
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int status = body(i);
            std::fflush(nullptr);
            // _exit keeps the child from returning into the test runner and running the rest of
            // the tests. It does not flush stdio, hence the fflush before it.
            _exit(status);
        }
        if (pid < 0) return false;
        pids.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        // The wait comes before the test of ok, so the remaining children are still reaped after
        // one has failed.
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

std::vector<std::string> AsideFiles(const fs::path& dir) {
    // A store set aside may bring its -wal and -shm companions along. They are left out so that
    // one damaged store counts as one name.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (const std::string n = e.path().filename().string();
            n.find(".corrupt-") != std::string::npos && !n.ends_with("-wal") && !n.ends_with("-shm"))
            names.push_back(n);
    return names;
}

TEST(StoreOwnership, ProcessesOnOneProfileLoseNoUpdate) {
    // Each process reads the counters at start and writes them back at its end, as a battle run
    // does; without one owner at a time the last to save wins.
    TempDir dir("owners");
    constexpr int kProcesses = 12;
    ASSERT_TRUE(InChildren(kProcesses, [&](int) {
        engine::Log::setLevel(engine::LogLevel::Error);
        auto store = SettingsStore::OpenFile(dir.path(), Waiting());
        if (store->isReadOnly()) return 3;
        const int battles = store->GetInt("battles"), coins = store->GetInt("coins");
        // The pause widens the gap between reading and writing. If two processes owned the store
        // together, both could read 2 battles and both write 3.
        usleep(5000);
        store->SetInt("battles", battles + 1);
        store->SetInt("coins", coins + 70);
        return store->Save() ? 0 : 4;
    }));
    auto store = SettingsStore::OpenFile(dir.path());
    EXPECT_EQ(store->GetInt("battles"), kProcesses);
    // Twelve children at 70 coins make 840; a single lost update would leave 770.
    EXPECT_EQ(store->GetInt("coins"), 70 * kProcesses);
}

TEST(StoreOwnership, AConcurrentFirstStartNeverMovesTheNewStoreAside) {
    // A directory has just one first start, so each round takes a new one to give the race another
    // chance to show.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir("first-start");
        constexpr int kProcesses = 8;
        ASSERT_TRUE(InChildren(kProcesses, [&](int index) {
            engine::Log::setLevel(engine::LogLevel::Error);
            auto store = SettingsStore::OpenFile(dir.path(), Waiting());
            // Each child writes a key of its own, so the 8 keys counted below prove that no
            // child's save was lost.
            store->SetInt("child" + std::to_string(index), 1);
            return store->Save() ? 0 : 4;
        }));
        // A name in this list would mean that some process took the store another was just
        // creating for a damaged one.
        EXPECT_EQ(AsideFiles(dir.path()), std::vector<std::string>{});
        auto store = SettingsStore::OpenFile(dir.path());
        EXPECT_EQ(store->Keys().size(), static_cast<std::size_t>(kProcesses));
    }
}

// A store as the game leaves it: the coin balance and a few counters, opened once more so that
// the previous generation exists.
void MakeProfile(const fs::path& dir) {
    {
        auto store = SettingsStore::OpenFile(dir);
        store->SetInt("money", 800);
        store->SetInt("countWins", 4);
        // These 20,000 bytes of values make the file span several 4096-byte blocks, which the
        // overwritten-page case relies on.
        for (int i = 0; i < 200; ++i) store->SetString("filler" + std::to_string(i), std::string(100, 'f'));
        ASSERT_TRUE(store->Save());
    }
    // This second open makes the backup. The block above has closed the first store by then, and
    // this one is closed at the end of the statement.
    SettingsStore::OpenFile(dir);
    ASSERT_TRUE(fs::exists(dir / SettingsStore::kBackupName));
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The game's test of a whole profile: profile keys never come without the coin balance.
bool HasCoins(const SettingsStore& s) {
    // A store without countWins passes as well, so an empty store counts as whole. Once the key
    // has become "monex", countWins stands without its balance and the test fails.
    return s.HasKey("money") || !s.HasKey("countWins");
}

TEST(StoreGenerations, ADamagedOrIncompleteFileIsReplacedByThePreviousGeneration) {
    struct Row {
        const char* why;
        std::function<void(const fs::path& file)> damage;
    };
    const Row rows[] = {
        {"one flipped bit in the key \"money\"",
         [](const fs::path& file) {
             std::string bytes = ReadBytes(file);
             const auto at = bytes.find("money");
             ASSERT_NE(at, std::string::npos);
             // 'y' is 0x79, and flipping its lowest bit gives 0x78, 'x'. The file can still be
             // opened and read after this, so it takes the looksWhole test to notice the loss.
             bytes[at + 4] ^= 0x01;  // "monex"
             WriteBytes(file, bytes);
         }},
        {"a page overwritten",
         [](const fs::path& file) {
             std::string bytes = ReadBytes(file);
             ASSERT_GT(bytes.size(), 3u * 4096);
             // Overwrites bytes 8200 to 8591, inside the third 4096-byte block. The size check
             // above guarantees that this block exists, so the loop stays within the string.
             for (std::size_t i = 2 * 4096 + 8; i < 2 * 4096 + 400; ++i) bytes[i] = static_cast<char>(i * 37);
             WriteBytes(file, bytes);
         }},
        {"the file cut in half",
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        TempDir dir("generation");
        MakeProfile(dir.path());
        r.damage(dir.path() / SettingsStore::kFileName);
        SettingsStore::OpenOptions o;
        o.looksWhole = HasCoins;
        // The capture has to exist before the open, since the restore is logged while the store is
        // being opened.
        engine::LogCapture log;
        auto store = SettingsStore::OpenFile(dir.path(), o);
        EXPECT_TRUE(store->restoredPreviousGeneration());
        EXPECT_TRUE(log.Contains("previous generation"));
        EXPECT_EQ(store->GetInt("money"), 800);
        EXPECT_EQ(store->GetInt("countWins"), 4);
        EXPECT_TRUE(store->IntegrityCheck());
        EXPECT_EQ(AsideFiles(dir.path()).size(), 1u) << "the bad file is kept for a look, not deleted";
        store->SetInt("money", 900);
        EXPECT_TRUE(store->Save()) << "the restored file takes saves";
    }
}

TEST(StoreGenerations, AnIncompleteFileWithoutAPreviousGenerationIsKeptAsItIs) {
    TempDir dir("no-generation");
    MakeProfile(dir.path());
    // With the backup gone there is nothing to restore from, so the store has to open with the
    // keys that are left.
    fs::remove(dir.path() / SettingsStore::kBackupName);
    std::string bytes = ReadBytes(dir.path() / SettingsStore::kFileName);
    bytes[bytes.find("money") + 4] ^= 0x01;
    WriteBytes(dir.path() / SettingsStore::kFileName, bytes);
    SettingsStore::OpenOptions o;
    o.looksWhole = HasCoins;
    {
        auto store = SettingsStore::OpenFile(dir.path(), o);
        EXPECT_FALSE(store->restoredPreviousGeneration());
        EXPECT_EQ(store->GetInt("countWins"), 4) << "what is left is not thrown away";
    }
    EXPECT_FALSE(fs::exists(dir.path() / SettingsStore::kBackupName))
        << "an incomplete store never becomes the previous generation";
}

TEST(StoreGenerations, AnEmptyStoreNeverReplacesThePreviousGeneration) {
    TempDir dir("empty");
    MakeProfile(dir.path());
    // The open below uses default options without a looksWhole test, so the backup has to survive
    // an empty store even when no such test is given.
    const std::string before = ReadBytes(dir.path() / SettingsStore::kBackupName);
    fs::remove(dir.path() / SettingsStore::kFileName);
    SettingsStore::OpenFile(dir.path());
    EXPECT_EQ(ReadBytes(dir.path() / SettingsStore::kBackupName), before);
}

TEST(StoreDisks, AReadOnlyDiskShowsTheRealProfileAndNeverClaimsASave) {
    TempDir tmp("ro");
    // Declared after tmp and before the store, so that on leaving the test the store closes first,
    // then the disk is unmounted, and the temporary directory goes last.
    SmallDisk disk(tmp.path() / "disk", "1m");
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
    const fs::path dir = tmp.path() / "disk" / "data";
    MakeProfile(dir);
    // The profile must be written before this remount, as nothing can be added to the disk
    // afterwards.
    ASSERT_TRUE(disk.MakeReadOnly());
    engine::LogCapture log;
    auto store = SettingsStore::OpenFile(dir);
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_EQ(store->GetInt("money"), 800) << "the profile on the disk, not an empty one";
    EXPECT_EQ(store->GetInt("countWins"), 4);
    EXPECT_NE(store->readOnlyReason().find("takes no writes"), std::string::npos) << store->readOnlyReason();
    store->SetInt("money", 900);
    EXPECT_FALSE(store->Save());
    // The refused change stays pending in memory, so the caller can still tell that it has not
    // reached the disk.
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_EQ(AsideFiles(dir), std::vector<std::string>{});
}

TEST(StoreDisks, AFullDiskKeepsTheProfileAndSavesOnceThereIsRoom) {
    TempDir tmp("full");
    SmallDisk disk(tmp.path() / "disk", "2m");
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
    const fs::path dir = tmp.path() / "disk" / "data";
    MakeProfile(dir);
    disk.Fill();
    auto store = SettingsStore::OpenFile(dir);
    std::vector<std::string> told;
    // Set after the open, so a problem reported during the open is not in told. The list gets what
    // later saves report.
    store->saveFailed = [&told](const std::string& reason) { told.push_back(reason); };
    EXPECT_EQ(store->GetInt("money"), 800) << "the profile on the disk, not an empty one";
    for (int i = 0; i < 400; ++i) store->SetString("new" + std::to_string(i), std::string(200, 'n'));
    store->SetInt("money", 950);
    EXPECT_FALSE(store->Save()) << "nothing fits on the disk";
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->hasUnsavedChanges());
    disk.Free();
    EXPECT_TRUE(store->Save()) << "the same changes, retried once there is room";
    EXPECT_EQ(told.size(), 0u) << "the open already said the disk takes no writes";

    // Once it worked, the next run of failures is told once.
    disk.Fill();
    for (int i = 0; i < 400; ++i) store->SetString("more" + std::to_string(i), std::string(200, 'm'));
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    // Two saves failed but one call came: the first failure of a run is told and repeats stay
    // silent. The successful save in between started a new run.
    EXPECT_EQ(told.size(), 1u);
    disk.Free();
    ASSERT_TRUE(store->Save());
    // Closing the store gives up the directory, so the next open reads from disk as a new owner.
    store.reset();
    auto reopened = SettingsStore::OpenFile(dir);
    EXPECT_EQ(reopened->GetInt("money"), 950);
    // new399 is the last key of the first batch. Finding it shows that the batch outlived two
    // failed saves and was written whole.
    EXPECT_EQ(reopened->GetString("new399"), std::string(200, 'n'));
}

}  // namespace
