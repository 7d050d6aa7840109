/*
 * Exercises the settings store through its public calls: values are written and saved, the store
 * is dropped, and a new one opened on the same directory is compared with what was written. Tables
 * of rows drive many of the cases. Other tests set the store against a raw SQLite connection or a
 * second store, make a save fail through a file size limit or a foreign lock, and point it at
 * directories that cannot hold its file. The last part changes environment variables and puts them
 * back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

// Picks the getter by the alternative that `like` holds. The case numbers follow the order int,
// float, string in Value, so reordering that alias breaks them. The odd defaults make a missing
// key, or one of another type, show up as a mismatch instead of passing for zero or an empty
// string.
Value ReadAs(const SettingsStore& store, const std::string& key, const Value& like) {
    switch (like.index()) {
        case 0:
            return store.GetInt(key, -12345);
        case 1:
            return store.GetFloat(key, -12345.f);
        default:
            return store.GetString(key, "<missing>");
    }
}
void Write(SettingsStore& store, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v))
        store.SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&v))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(v));
}
// NaN is unequal to itself, so two NaN floats are matched by hand, while NaN against a number
// still differs. Other values need exact equality, and variants holding different types are never
// equal.
bool Same(const Value& a, const Value& b) {
    if (a.index() == 1 && b.index() == 1 && std::isnan(std::get<float>(a)))
        return std::isnan(std::get<float>(b));
    return a == b;
}
std::string Show(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    // The byte count tells apart strings that print alike, such as those that differ only in
    // control characters.
    return "string \"" + std::get<std::string>(v) + "\" (" + std::to_string(std::get<std::string>(v).size()) +
           " bytes)";
}

struct Entry {
    std::string key;
    Value value;
    const char* why;
};
// Shared by the reopening tests, which compare the number of keys with the number of rows, so each
// key must be unique. The delete test also relies on the "volume", "name", SQL-looking and NUL
// rows. Strings holding a NUL need an explicit length ("nul\0inside" is 3 + 1 + 6 = 10 bytes), as
// a plain literal would end at the NUL.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"volume", 7, "plain int"},
        {"int.min", INT_MIN, "lowest int survives the 64-bit column"},
        {"int.max", INT_MAX, "highest int"},
        {"zero", 0, "zero is a value, not a missing key"},
        {"sensitivity", 0.35f, "float with no exact binary form comes back bit-equal"},
        {"tiny", -1e-38f, "subnormal-range negative float"},
        {"huge", std::numeric_limits<float>::infinity(), "infinity"},
        {"nan", std::numeric_limits<float>::quiet_NaN(), "NaN, which SQLite stores as NULL"},
        {"name", std::string("Sergeant"), "plain string"},
        {"empty", std::string(), "empty string is not a missing key"},
        {"玩家名称", std::string("小兵 🎖️ Ünïcode"), "unicode key and value"},
        {"Robert'); DROP TABLE kv;--", std::string("'; DELETE FROM kv; --"), "SQL-looking key and value"},
        {"quo\"te'd", std::string("it's \"quoted\" \\ back"), "quotes and backslash"},
        {"", std::string("empty key"), "empty key"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3), "embedded NUL bytes are kept"},
        {"line\nbreak", std::string("multi\nline\r\n\t"), "control characters"},
        {std::string(3000, 'k'), std::string(200000, 'v'), "long key and value over several pages"},
    };
    return entries;
}

// Each test gets its own directory, and calling Open again on it plays the part of a restart. Drop
// the earlier store first if the new one has to write: a second store beside a live one is
// read-only.
class StoreFile : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> Open() { return SettingsStore::OpenFile(_dir.path()); }
    fs::path dir() const { return _dir.path(); }
    test::TempDir _dir;
};

TEST_F(StoreFile, EveryKindOfKeyAndValueSurvivesReopening) {
    {
        auto store = Open();
        ASSERT_TRUE(store->isPersistent());
        EXPECT_EQ(store->path(), dir() / "settings.db");
        for (const auto& e : Entries()) Write(*store, e.key, e.value);
        ASSERT_TRUE(store->Save());
    }
    // The first store is gone by now, so the values compared below come from the file.
    auto store = Open();
    EXPECT_EQ(store->Keys().size(), Entries().size());
    for (const auto& e : Entries()) {
        SCOPED_TRACE(e.why);
        Value got = ReadAs(*store, e.key, e.value);
        EXPECT_TRUE(Same(got, e.value)) << "got " << Show(got) << ", wrote " << Show(e.value);
    }
    EXPECT_TRUE(store->IntegrityCheck());
}

TEST_F(StoreFile, DeletesAndDeleteAllSurviveReopening) {
    {
        auto store = Open();
        for (const auto& e : Entries()) Write(*store, e.key, e.value);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("volume");
        store->DeleteKey("Robert'); DROP TABLE kv;--");
        store->DeleteKey(std::string("nul\0inside", 10));
        // Deleting an absent key must not disturb the save: the count after reopening falls by 3,
        // not 4.
        store->DeleteKey("never-existed");
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("volume"));
        EXPECT_FALSE(store->HasKey("Robert'); DROP TABLE kv;--"));
        EXPECT_FALSE(store->HasKey(std::string("nul\0inside", 10)));
        EXPECT_EQ(store->Keys().size(), Entries().size() - 3);
        EXPECT_EQ(store->GetString("name"), "Sergeant");

        // Delete-all followed by sets in the same save: only the later sets remain.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("name"));
        store->SetInt("after", 1);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(store->GetInt("after"), 1);
}

// The changes cancel out before anything is saved: "a" through its own delete, "b" through the
// delete-all, and the last delete hits a key already gone. The save must not let an earlier set
// through.
TEST_F(StoreFile, SetThenDeleteBeforeSavingLeavesNoKey) {
    {
        auto store = Open();
        store->SetString("a", "x");
        store->DeleteKey("a");
        store->SetInt("b", 1);
        store->DeleteAll();
        store->DeleteKey("b");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_TRUE(Open()->Keys().empty());
}

// Each row sets the key "a" and says what every getter returns with its default
// (int -1, float -2.5, string "none").
struct TypeRow {
    const char* why;
    std::function<void(SettingsStore&)> set;
    // No row stores -1, -2.5 or "none", so getting one of them back means the getter used its
    // default.
    int wantInt;
    float wantFloat;
    std::string wantString;
};
const std::vector<TypeRow>& TypeRows() {
    static const std::vector<TypeRow> rows = {
        {"int reads as int only", [](SettingsStore& s) { s.SetInt("a", 1); }, 1, -2.5f, "none"},
        {"int zero is not confused with a float default", [](SettingsStore& s) { s.SetInt("a", 0); }, 0,
         -2.5f, "none"},
        {"float reads as float only", [](SettingsStore& s) { s.SetFloat("a", 1.f); }, -1, 1.f, "none"},
        {"whole-number float is not an int", [](SettingsStore& s) { s.SetFloat("a", 3.f); }, -1, 3.f, "none"},
        {"numeric-looking string is not parsed", [](SettingsStore& s) { s.SetString("a", "7"); }, -1, -2.5f,
         "7"},
        {"decimal string is not parsed", [](SettingsStore& s) { s.SetString("a", "1.5"); }, -1, -2.5f, "1.5"},
        {"later set replaces the type (int -> string)",
         [](SettingsStore& s) {
             s.SetInt("a", 5);
             s.SetString("a", "five");
         },
         -1, -2.5f, "five"},
        {"later set replaces the type (string -> float)",
         [](SettingsStore& s) {
             s.SetString("a", "five");
             s.SetFloat("a", 5.f);
         },
         -1, 5.f, "none"},
    };
    return rows;
}

void ExpectRow(const SettingsStore& store, const TypeRow& row) {
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), row.wantInt);
    EXPECT_EQ(store.GetFloat("a", -2.5f), row.wantFloat);
    EXPECT_EQ(store.GetString("a", "none"), row.wantString);
    // One key in all shows that a set with another type replaces the entry instead of adding a
    // second one.
    EXPECT_EQ(store.Keys().size(), 1u);
}

// Each row runs in memory and then through a file, since a type kept apart in memory could still
// be lost on disk: a saved 3.f must not come back as the int 3.
TEST(StoreTypes, AKeyReadAsAnotherTypeYieldsTheDefault) {
    for (const auto& row : TypeRows()) {
        SCOPED_TRACE(row.why);
        auto memory = SettingsStore::InMemory();
        row.set(*memory);
        ExpectRow(*memory, row);

        test::TempDir dir;
        {
            auto store = SettingsStore::OpenFile(dir.path());
            row.set(*store);
            ASSERT_TRUE(store->Save());
        }
        SCOPED_TRACE("after reopening");
        ExpectRow(*SettingsStore::OpenFile(dir.path()), row);
    }
}

TEST(StoreTypes, MissingKeyYieldsDefaultsAndIsNotCreated) {
    auto store = SettingsStore::InMemory();
    EXPECT_EQ(store->GetInt("x", 9), 9);
    EXPECT_EQ(store->GetFloat("x", 9.5f), 9.5f);
    EXPECT_EQ(store->GetString("x", "dflt"), "dflt");
    EXPECT_EQ(store->GetInt("x"), 0);
    EXPECT_EQ(store->GetFloat("x"), 0.f);
    EXPECT_EQ(store->GetString("x"), "");
    EXPECT_FALSE(store->HasKey("x"));
    EXPECT_FALSE(store->hasUnsavedChanges());
}

// Rows: what is changed after a save, then the store is dropped without saving.
struct UnsavedRow {
    const char* why;
    std::function<void(SettingsStore&)> change;
};

TEST_F(StoreFile, ChangesNotSavedAreNotOnDiskAfterReopening) {
    // The starting state is saved once for all rows, so a change that leaked into the file would
    // also spoil the rows after it.
    const std::vector<UnsavedRow> rows = {
        {"set of a new key", [](SettingsStore& s) { s.SetInt("new", 1); }},
        {"overwrite", [](SettingsStore& s) { s.SetInt("count", 99); }},
        {"type change", [](SettingsStore& s) { s.SetString("count", "many"); }},
        {"delete", [](SettingsStore& s) { s.DeleteKey("name"); }},
        {"delete all", [](SettingsStore& s) { s.DeleteAll(); }},
    };
    {
        auto store = Open();
        store->SetInt("count", 3);
        store->SetString("name", "Tin");
        ASSERT_TRUE(store->Save());
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        {
            auto store = Open();
            row.change(*store);
            EXPECT_TRUE(store->hasUnsavedChanges());
        }
        auto store = Open();
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"count", "name"}));
        EXPECT_EQ(store->GetInt("count"), 3);
        EXPECT_EQ(store->GetString("name"), "Tin");
    }
}

TEST_F(StoreFile, SaveWritesOnlyTheKeysChangedSinceTheLastSave) {
    // A key written to the file behind the store's back: each save must leave it alone, which it
    // would not if it rewrote its whole (stale) table.
    auto first = Open();
    first->SetInt("fromFirst", 1);
    ASSERT_TRUE(first->Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir() / "settings.db").c_str(), &other), SQLITE_OK);
    // The row is inserted with type 1, which GetInt at the end of the test must accept as an int,
    // so this number has to match the store's own encoding.
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO kv(k, type, v) VALUES('fromOther', 1, 2)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    first->SetInt("fromFirst", 3);
    ASSERT_TRUE(first->Save());
    first.reset();
    auto store = Open();
    EXPECT_EQ(store->GetInt("fromFirst"), 3);
    EXPECT_EQ(store->GetInt("fromOther"), 2);
}

// The second store is opened while the owner is alive. It reads the saved 10 and changes its own
// copy to 99, but Save returns false and the change stays pending. The owner then saves 11 before
// the second store is dropped, so finding 11 at the end shows that destroying a store with pending
// changes did not write 99.
TEST_F(StoreFile, ASecondStoreOnTheDirectoryIsReadOnlyAndNeverOverwritesTheOwner) {
    auto owner = Open();
    owner->SetInt("coins", 10);
    ASSERT_TRUE(owner->Save());
    LogCapture log;
    auto second = Open();
    EXPECT_TRUE(second->isReadOnly());
    EXPECT_TRUE(log.Contains("another toyfront is using"));
    EXPECT_EQ(second->GetInt("coins"), 10) << "the second sees the owner's saved state";
    second->SetInt("coins", 99);
    EXPECT_FALSE(second->Save()) << "a read-only store never reports a save";
    EXPECT_TRUE(second->hasUnsavedChanges());
    owner->SetInt("coins", 11);
    ASSERT_TRUE(owner->Save());
    second.reset();
    owner.reset();
    EXPECT_EQ(Open()->GetInt("coins"), 11);
}

TEST(StoreTypes, SettingTheSameValueAgainIsNoChange) {
    test::TempDir dir;
    auto store = SettingsStore::OpenFile(dir.path());
    store->SetInt("i", 4);
    store->SetFloat("f", 0.5f);
    store->SetString("s", "x");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->hasUnsavedChanges());
    store->SetInt("i", 4);
    store->SetFloat("f", 0.5f);
    store->SetString("s", "x");
    EXPECT_FALSE(store->hasUnsavedChanges());
    store->SetFloat("i", 4.f);  // same number, other type: a change
    EXPECT_TRUE(store->hasUnsavedChanges());
}

// Save failures: each row puts a fault in place around one Save and removes it afterwards.
struct SaveFault {
    const char* why;
    const char* logWord;
    std::function<void(const fs::path& dir)> begin;
    std::function<void()> end;
};

TEST_F(StoreFile, FailedSaveKeepsChangesForTheNextSaveAndLeavesTheFileAsItWas) {
    sqlite3* locker = nullptr;
    rlimit oldLimit{};
    void (*oldHandler)(int) = SIG_DFL;
    const std::vector<SaveFault> faults = {
        {"writes refused part-way (file size limit, as on a full or quota-limited disk)", "disk I/O error",
         [&](const fs::path& d) {
             // The save's first frames fit, the rest fail with EFBIG.
             auto wal = d / "settings.db-wal";
             // RLIMIT_FSIZE caps the size a file may reach, not the bytes added to it, so the
             // limit builds on what the WAL already holds: with 8000 bytes there, the file cannot
             // grow past 9000.
             rlim_t size = fs::exists(wal) ? fs::file_size(wal) : 0;
             // A write over the limit raises SIGXFSZ, which by default ends the process. With the
             // signal ignored the write fails with EFBIG instead, and SQLite can report an error.
             oldHandler = signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &oldLimit);
             rlimit limit = oldLimit;
             // Only the soft limit is lowered, because an unprivileged process could not raise a
             // lowered hard limit again afterwards.
             limit.rlim_cur = size + 1000;
             ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &oldLimit);
             signal(SIGXFSZ, oldHandler);
         }},
        {"another writer holds the lock", "locked",
         [&](const fs::path& d) {
             ASSERT_EQ(sqlite3_open((d / "settings.db").c_str(), &locker), SQLITE_OK);
             // Takes the write lock at once without changing any data, so the save meets another
             // writer.
             ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&] {
             sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(locker);
             locker = nullptr;
         }},
    };
    for (size_t r = 0; r < faults.size(); ++r) {
        const auto& fault = faults[r];
        SCOPED_TRACE(fault.why);
        const fs::path d = dir() / std::to_string(r);
        auto store = SettingsStore::OpenFile(d);
        store->SetString("kept", "old");
        store->SetInt("gone", 1);
        ASSERT_TRUE(store->Save());

        // 300 values of 500 bytes make 150,000 bytes to write, far more than the 1000 bytes of
        // growth the size limit allows. With "kept" they are the 301 keys expected at the end, and
        // "gone" must have disappeared.
        store->DeleteAll();
        for (int i = 0; i < 300; ++i) store->SetString("k" + std::to_string(i), std::string(500, 'x'));
        store->SetString("kept", "new");
        {
            LogCapture log;
            fault.begin(d);
            bool saved = store->Save();
            fault.end();
            EXPECT_FALSE(saved);
            EXPECT_TRUE(log.Contains("failed")) << "no log line for the failed save";
            EXPECT_TRUE(log.Contains(fault.logWord)) << "the log line does not name the cause";
        }
        EXPECT_TRUE(store->hasUnsavedChanges());
        EXPECT_EQ(store->GetString("kept"), "new");
        {
            // Opened beside the first store, so it shows what the file holds and not the first
            // store's memory: the 2 keys saved before the fault. It is dropped again before the
            // retry.
            auto onDisk = SettingsStore::OpenFile(d);
            EXPECT_EQ(onDisk->GetString("kept"), "old") << "a failed save must not reach the file";
            EXPECT_EQ(onDisk->Keys().size(), 2u);
            EXPECT_TRUE(onDisk->IntegrityCheck());
        }
        ASSERT_TRUE(store->Save()) << "the next save writes what the failed one could not";
        EXPECT_FALSE(store->hasUnsavedChanges());
        store.reset();
        auto reopened = SettingsStore::OpenFile(d);
        EXPECT_EQ(reopened->GetString("kept"), "new");
        EXPECT_FALSE(reopened->HasKey("gone")) << "the delete-all was kept for the retry too";
        EXPECT_EQ(reopened->Keys().size(), 301u);
    }
}

// Directories that cannot hold the store: the game still gets a working store, in memory.
TEST(StoreUnavailable, UnusableDirectoryFallsBackToMemoryAndLeavesFilesAlone) {
    struct Row {
        const char* why;
        std::function<fs::path(const fs::path& tmp)> make;
    };
    const std::vector<Row> rows = {
        {"the directory is a regular file",
         [](const fs::path& t) {
             std::ofstream(t / "file") << "not a dir";
             return t / "file";
         }},
        {"a parent of the directory is a regular file",
         [](const fs::path& t) {
             std::ofstream(t / "file") << "not a dir";
             return t / "file" / "sub";
         }},
        {"settings.db is a directory",
         [](const fs::path& t) {
             fs::create_directories(t / "data" / "settings.db" / "keep");
             return t / "data";
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        test::TempDir tmp;
        fs::path d = row.make(tmp.path());
        LogCapture log;
        auto store = SettingsStore::OpenFile(d);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_TRUE(store->path().empty());
        EXPECT_TRUE(log.Contains("in memory only"));
        store->SetInt("a", 2);
        EXPECT_EQ(store->GetInt("a"), 2);
        // Without a file Save still returns true and clears the unsaved mark, unlike on a
        // read-only store, where it returns false and the changes stay pending.
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->hasUnsavedChanges());
        // A path that cannot be used must not be taken for a damaged database, so no renamed file
        // may turn up anywhere below the temporary directory.
        for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
            EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos)
                << "nothing is moved aside: " << e.path();
    }
}

TEST(StoreUnavailable, DirectoryIsCreatedWhenMissing) {
    test::TempDir tmp;
    // None of the three levels exists yet, so opening has to create the whole chain, and the
    // database file must be there without a Save.
    auto d = tmp.path() / "a" / "b" / "toyfront";
    auto store = SettingsStore::OpenFile(d);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(fs::is_regular_file(d / "settings.db"));
}

// The environment belongs to the whole process, so both variables are recorded before each test
// and restored after it, or later tests would see the last row's values. An absent variable is
// kept as nullopt, apart from an empty one, so that it is unset again and not set to "".
class DataDirEnv : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* v = getenv(name))
                _saved.emplace_back(name, v);
            else
                _saved.emplace_back(name, std::nullopt);
    }
    void TearDown() override {
        for (const auto& [name, v] : _saved)
            if (v)
                setenv(name.c_str(), v->c_str(), 1);
            else
                unsetenv(name.c_str());
    }
    // Null unsets the variable while "" sets it to empty; the rows need to tell these two apart.
    static void Set(const char* name, const char* v) {
        if (v)
            setenv(name, v, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST_F(DataDirEnv, DefaultDataDirFollowsXdgThenHomeThenCurrentDirectory) {
    struct Row {
        const char* why;
        const char* xdg;
        const char* home;
        fs::path want;
    };
    const std::vector<Row> rows = {
        {"XDG_DATA_HOME wins", "/xdg/data", "/home/p", "/xdg/data/toyfront"},
        {"no XDG_DATA_HOME: HOME", nullptr, "/home/p", "/home/p/.local/share/toyfront"},
        {"empty XDG_DATA_HOME counts as unset", "", "/home/p", "/home/p/.local/share/toyfront"},
        {"relative XDG_DATA_HOME is ignored", "rel/data", "/home/p", "/home/p/.local/share/toyfront"},
        {"neither: current directory", nullptr, nullptr, fs::current_path() / "toyfront-data"},
        {"empty HOME counts as unset", nullptr, "", fs::current_path() / "toyfront-data"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        Set("XDG_DATA_HOME", row.xdg);
        Set("HOME", row.home);
        EXPECT_EQ(SettingsStore::DefaultDataDir(), row.want);
    }
}

}  // namespace
}  // namespace engine
