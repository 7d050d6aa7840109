// Files that are not a usable store are moved aside untouched and the game starts empty.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps every byte as it is. A file that can't be opened reads as an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
// A linear congruential generator: the same size and seed give the same bytes, so a test can build
// the expected content again instead of keeping it. It takes bits 16 to 23 because the lowest bits
// of such a generator repeat after short cycles.
std::string Garbage(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (auto& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}
// ASSERT_EQ leaves only this function, so a caller carries on after a failed open. The error text
// is allocated by SQLite and must go back through sqlite3_free, which accepts null.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}
// A real store with enough keys to fill many pages, closed (so the -wal is folded in).
void MakeRealStore(const fs::path& dir, int keys = 400) {
    auto store = SettingsStore::OpenFile(dir);
    // By default 400 values of 150 characters, about 60,000 bytes, fill well over ten pages of
    // 4096 bytes, so there are pages to cut off or overwrite.
    for (int i = 0; i < keys; ++i)
        store->SetString("key" + std::to_string(i), std::string(150, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(store->Save());
}

// Files named "<db>.corrupt-<stamp>[.<n>]" (not the -wal/-shm companions).
std::vector<fs::path> AsideDatabases(const fs::path& dir) {
    // regex_match has to cover the whole name, so a trailing -wal or -shm rules a file out. The
    // optional last group is the counter used when a stamp is already taken.
    static const std::regex name(R"(settings\.db\.corrupt-\d{8}T\d{6}Z(\.\d+)?)");
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
    return found;
}

// make gets the directory and not the database path, so a row can also place companion files or
// nothing at all.
struct DamageRow {
    const char* why;
    std::function<void(const fs::path& dir)> make;
    const char* logWord;  // what the error line must say about the problem
};

// Each row damages a directory, records its bytes, opens the store and then checks three things:
// the log names the problem, the old files lie unchanged under a new name, and the fresh store can
// save and be opened again.
TEST(DamagedStore, IsMovedAsideWithItsBytesAndTheGameStartsEmpty) {
    const std::vector<DamageRow> rows = {
        {"garbage bytes", [](const fs::path& d) { WriteBytes(d / "settings.db", Garbage(5000, 1)); },
         "not a database"},
        {"text file", [](const fs::path& d) { WriteBytes(d / "settings.db", "volume=7\nname=Tin\n"); },
         "not a database"},
        {"truncated real database",
         [](const fs::path& d) {
             MakeRealStore(d);
             // Keeping 55 percent leaves the header at the front intact, so the file still looks
             // like SQLite and only the missing pages give it away.
             fs::resize_file(d / "settings.db", fs::file_size(d / "settings.db") * 55 / 100);
         },
         "malformed"},
        {"bytes inside a page overwritten",
         [](const fs::path& d) {
             MakeRealStore(d);
             // Offset 2 * 4096 = 8192 is where page 3 starts with 4096-byte pages. 600 bytes
             // replace 600, so the file keeps its length and only the content is wrong.
             std::string bytes = ReadBytes(d / "settings.db");
             // Page 3 onwards holds b-tree pages of kv; scribble over a page header and cells.
             bytes.replace(2 * 4096, 600, Garbage(600, 7));
             WriteBytes(d / "settings.db", bytes);
         },
         "malformed"},
        {"valid SQLite file of another program",
         [](const fs::path& d) {
             // user_version stays 0 here, as in a new database. The existing table is what tells
             // this file from a fresh store.
             Sql(d / "settings.db",
                 "CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT);"
                 "INSERT INTO players(name) VALUES('x');");
         },
         "unknown schema"},
        {"schema version 1 without a kv table",
         [](const fs::path& d) { Sql(d / "settings.db", "CREATE TABLE other(a); PRAGMA user_version=1;"); },
         "no kv table"},
        {"kv table with other columns",
         [](const fs::path& d) {
             // Version 1 gets the file past the version check, so the columns are what must be
             // found wrong.
             Sql(d / "settings.db", "CREATE TABLE kv(key TEXT, value TEXT); PRAGMA user_version=1;");
         },
         "kv table columns"},
        {"written by a newer version",
         [](const fs::path& d) {
             MakeRealStore(d, 3);
             Sql(d / "settings.db", "PRAGMA user_version=2;");
         },
         "newer version"},
        {"negative schema version",
         [](const fs::path& d) {
             MakeRealStore(d, 3);
             Sql(d / "settings.db", "PRAGMA user_version=-1;");
         },
         "unknown schema"},
        {"garbage database with -wal and -shm companions",
         [](const fs::path& d) {
             // Different seeds make the files differ, so a -wal saved under the wrong name would
             // show in the comparison.
             WriteBytes(d / "settings.db", Garbage(4096, 2));
             WriteBytes(d / "settings.db-wal", Garbage(8000, 3));
             WriteBytes(d / "settings.db-shm", Garbage(32768, 4));
         },
         "not a database"},
        {"damaged database with a -wal of committed frames: closing must not fold them into it",
         [](const fs::path& d) {
             MakeRealStore(d);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((d / "settings.db").c_str(), &db), SQLITE_OK);
             // The last connection to close normally folds the -wal into the database and deletes
             // it. Turning that off leaves the committed UPDATE in the -wal alone.
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_exec(db, "UPDATE kv SET v = 'changed' WHERE k IN ('key1', 'key200', 'key399')", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
             ASSERT_GT(fs::file_size(d / "settings.db-wal"), 4096u);
             // Cut only after the UPDATE is in the -wal, so valid frames lie beside a broken
             // database. Folding them in would change the very bytes that must be kept.
             fs::resize_file(d / "settings.db", fs::file_size(d / "settings.db") * 55 / 100);
         },
         "malformed"},
        {"database shorter than its header",
         [](const fs::path& d) { WriteBytes(d / "settings.db", "SQLite"); }, "not a database"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        test::TempDir tmp;
        const fs::path d = tmp.path();
        row.make(d);
        // Taken before the store opens, keyed by suffix, and only for files that exist, so each
        // row is held to just what it made.
        std::map<std::string, std::string> before;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(d / ("settings.db" + std::string(suffix))))
                before[suffix] = ReadBytes(d / ("settings.db" + std::string(suffix)));
        ASSERT_TRUE(before.count(""));

        LogCapture log;
        auto store = SettingsStore::OpenFile(d);
        ASSERT_TRUE(store->isPersistent()) << "a fresh store replaces the bad one";
        EXPECT_TRUE(store->Keys().empty());
        bool named = false, moved = false;
        for (const auto& [level, line] : log.lines()) {
            if (level != LogLevel::Error) continue;
            // The problem must be named within one error line: "unusable" in one line and the
            // row's word in another do not count. The move may be reported in the same line or a
            // different one.
            named |=
                line.find("unusable") != std::string::npos && line.find(row.logWord) != std::string::npos;
            moved |= line.find("moved") != std::string::npos && line.find(".corrupt-") != std::string::npos;
        }
        EXPECT_TRUE(named) << "no error line names the problem (" << row.logWord << ")";
        EXPECT_TRUE(moved) << "no error line says where the file went";

        auto aside = AsideDatabases(d);
        ASSERT_EQ(aside.size(), 1u);
        for (const auto& [suffix, bytes] : before) {
            // Companions must carry the new database name plus their own suffix, since SQLite
            // finds a -wal by that name.
            fs::path moved = aside[0].string() + suffix;
            ASSERT_TRUE(fs::exists(moved)) << moved;
            // The -shm is only SQLite's index of the -wal and may be rebuilt; the others hold data.
            if (suffix != "-shm") {
                EXPECT_TRUE(ReadBytes(moved) == bytes) << moved << " does not hold the original bytes";
            }
        }

        store->SetString("fresh", "yes");
        ASSERT_TRUE(store->Save());
        // Closes the store first, so the value read next comes from disk and not from memory.
        store.reset();
        auto reopened = SettingsStore::OpenFile(d);
        EXPECT_EQ(reopened->GetString("fresh"), "yes");
        EXPECT_TRUE(reopened->IntegrityCheck());
        EXPECT_EQ(AsideDatabases(d).size(), 1u) << "the new store opened without trouble";
        // Read again after the new store has saved and reopened, to show that neither touched the
        // old file.
        EXPECT_TRUE(ReadBytes(aside[0]) == before[""]) << "the moved-aside file was written to later";
    }
}

TEST(DamagedStore, SecondDamagedFileDoesNotReplaceTheFirstMovedAside) {
    test::TempDir tmp;
    // Usually within one second, so the second name needs the counter; either way both are kept.
    WriteBytes(tmp.path() / "settings.db", Garbage(3000, 11));
    // reset closes the store at once, so the file can be replaced on the next line.
    SettingsStore::OpenFile(tmp.path()).reset();
    WriteBytes(tmp.path() / "settings.db", Garbage(3000, 12));
    SettingsStore::OpenFile(tmp.path()).reset();
    auto aside = AsideDatabases(tmp.path());
    ASSERT_EQ(aside.size(), 2u);
    // Directory order is unspecified, so the contents are compared as a set.
    std::set<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{Garbage(3000, 11), Garbage(3000, 12)}));
}

// States that a kill during the first open can leave, or that are simply new: not damage.
TEST(DamagedStore, EmptyOrSchemaLessDatabaseIsAFreshStore) {
    // These rows leave logWord empty because no error may be logged at all.
    const std::vector<DamageRow> rows = {
        {"no file", [](const fs::path&) {}, ""},
        {"empty file (killed before the first write)",
         [](const fs::path& d) { WriteBytes(d / "settings.db", ""); }, ""},
        {"database with WAL header but no tables",
         [](const fs::path& d) { Sql(d / "settings.db", "PRAGMA journal_mode=WAL;"); }, ""},
        {"database with a table created and rolled back",
         [](const fs::path& d) { Sql(d / "settings.db", "BEGIN; CREATE TABLE kv(k); ROLLBACK;"); }, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        test::TempDir tmp;
        row.make(tmp.path());
        LogCapture log;
        auto store = SettingsStore::OpenFile(tmp.path());
        ASSERT_TRUE(store->isPersistent());
        // Only errors are ruled out; lines of lower levels may appear.
        for (const auto& [level, line] : log.lines()) EXPECT_NE(level, LogLevel::Error) << line;
        EXPECT_TRUE(AsideDatabases(tmp.path()).empty());
        store->SetInt("x", 1);
        ASSERT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(SettingsStore::OpenFile(tmp.path())->GetInt("x"), 1);
    }
}

// A -wal belongs to one database. Joined to a new file it could bring back old values, and beside
// an empty file SQLite would delete it, so both cases must end with it moved aside and an empty
// store.
TEST(DamagedStore, WalWithoutItsDatabaseIsMovedAsideNotJoinedToANewFile) {
    for (bool emptyDatabase : {false, true}) {
        SCOPED_TRACE(emptyDatabase ? "empty database file (SQLite would delete the -wal)"
                                   : "no database file");
        test::TempDir tmp;
        // A real -wal whose database is gone: a new settings.db would replay it.
        {
            auto store = SettingsStore::OpenFile(tmp.path() / "src");
            store->SetString("stale", "from the lost database");
            ASSERT_TRUE(store->Save());
            sqlite3* db = nullptr;  // hold the -wal open so the store's close cannot fold it in
            ASSERT_EQ(sqlite3_open((tmp.path() / "src" / "settings.db").c_str(), &db), SQLITE_OK);
            // BEGIN alone takes no lock; the SELECT starts the read. With this second connection
            // open, the store is not the last to close, so its -wal stays on disk.
            sqlite3_exec(db, "BEGIN; SELECT count(*) FROM kv;", nullptr, nullptr, nullptr);
            store.reset();
            // Must happen while db is still open, because closing it as the last connection would
            // remove the -wal. Only the -wal is copied, which leaves it without its database.
            fs::copy_file(tmp.path() / "src" / "settings.db-wal", tmp.path() / "settings.db-wal");
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        const std::string wal = ReadBytes(tmp.path() / "settings.db-wal");
        // The header of a -wal takes 32 bytes, so a longer file holds frames and could really be
        // replayed.
        ASSERT_GT(wal.size(), 32u);
        if (emptyDatabase) WriteBytes(tmp.path() / "settings.db", "");

        LogCapture log;
        auto store = SettingsStore::OpenFile(tmp.path());
        ASSERT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->HasKey("stale"));
        EXPECT_TRUE(store->Keys().empty());
        EXPECT_TRUE(log.Contains("without"));
        bool found = false;
        // AsideDatabases skips companion files, so the search is done here: the name must begin
        // with the prefix and end in -wal, whatever the stamp between them.
        for (const auto& e : fs::directory_iterator(tmp.path())) {
            std::string name = e.path().filename().string();
            if (name.find("settings.db.corrupt-") == 0 && name.size() > 4 &&
                name.substr(name.size() - 4) == "-wal") {
                found = true;
                EXPECT_TRUE(ReadBytes(e.path()) == wal);
            }
        }
        EXPECT_TRUE(found) << "the orphaned -wal was not kept";
    }
}

}  // namespace
}  // namespace engine
