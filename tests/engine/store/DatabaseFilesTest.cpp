/*
 * Checks, with files in a fresh temporary directory for each case, how a database is renamed out
 * of the way together with its "-wal" and "-shm" companions, and how the time stamp used in such
 * names is formatted. The files hold short distinct texts, not databases, so reading a text back
 * under the new name shows which file went there and that no older one was overwritten.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/store/DatabaseFiles.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Touch(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(DatabaseFiles, UtcStampIsCompactIso8601InUtc) {
    using namespace std::chrono;
    // 2024-02-29 13:05:09 UTC (leap day, single-digit fields padded).
    system_clock::time_point t =
        sys_days{year{2024} / February / day{29}} + hours{13} + minutes{5} + seconds{9} + milliseconds{999};
    // The 999 milliseconds are cut off, not rounded: rounding would give 130510Z.
    EXPECT_EQ(DatabaseFiles::UtcStamp(t), "20240229T130509Z");
}

TEST(DatabaseFiles, MoveAsideKeepsTheDatabaseAndItsCompanionsPaired) {
    test::TempDir tmp;
    const fs::path db = tmp.path() / "settings.db";
    Touch(db, "main");
    Touch(DatabaseFiles::WalPath(db), "wal");
    Touch(DatabaseFiles::ShmPath(db), "shm");
    std::error_code ec;
    fs::path aside = DatabaseFiles::MoveAside(db, "20240101T000000Z", ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(aside, tmp.path() / "settings.db.corrupt-20240101T000000Z");
    // SQLite finds a database's WAL by appending "-wal" to its name.
    EXPECT_EQ(ReadBytes(aside), "main");
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "wal");
    EXPECT_EQ(ReadBytes(aside.string() + "-shm"), "shm");
    EXPECT_FALSE(DatabaseFiles::AnyExists(db));
}

TEST(DatabaseFiles, MoveAsideCountsUpWhenAnyNameOfTheFamilyIsTaken) {
    struct Row {
        const char* why;
        // One taken name rules out a whole candidate. With base and base.1-shm taken, base fails
        // on its own name and .1 on its "-shm", which leaves .2.
        std::vector<std::string> taken;  // names already in the directory
        std::string want;
    };
    const std::string base = "settings.db.corrupt-20240101T000000Z";
    const std::vector<Row> rows = {
        {"free name", {}, base},
        {"database name taken", {base}, base + ".1"},
        {"only the -wal name taken: a database must not be paired with a stranger's -wal",
         {base + "-wal"},
         base + ".1"},
        {"first two taken", {base, base + ".1-shm"}, base + ".2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        test::TempDir tmp;
        // The old contents include the file's own name, so the check at the end of the row can
        // tell an untouched file from an overwritten one.
        for (const auto& name : row.taken) Touch(tmp.path() / name, "old " + name);
        const fs::path db = tmp.path() / "settings.db";
        Touch(db, "new");
        // No "-shm" is created, so the move also runs with one companion absent.
        Touch(DatabaseFiles::WalPath(db), "new wal");
        std::error_code ec;
        fs::path aside = DatabaseFiles::MoveAside(db, "20240101T000000Z", ec);
        ASSERT_FALSE(ec);
        EXPECT_EQ(aside.filename().string(), row.want);
        EXPECT_EQ(ReadBytes(aside), "new");
        EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "new wal");
        EXPECT_FALSE(fs::exists(aside.string() + "-shm")) << "a companion that did not exist is not made up";
        for (const auto& name : row.taken)
            EXPECT_EQ(ReadBytes(tmp.path() / name), "old " + name) << "overwrote " << name;
    }
}

TEST(DatabaseFiles, MoveAsideReportsAFailedRename) {
    test::TempDir tmp;
    const fs::path db = tmp.path() / "settings.db";
    Touch(db, "x");
    // The target's directory part does not exist, so rename fails.
    std::error_code ec;
    // On failure the caller gets the error in ec and an empty path, and the database stays under
    // its own name.
    fs::path aside = DatabaseFiles::MoveAside(db, "stamp/with/slash", ec);
    EXPECT_TRUE(ec);
    EXPECT_TRUE(aside.empty());
    EXPECT_EQ(ReadBytes(db), "x");
}

}  // namespace
}  // namespace engine
