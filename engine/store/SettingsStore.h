#pragma once
// A persistent key-value store of ints, floats and strings, kept in memory and written to an
// SQLite file on Save(). Each key holds one typed value; reading it as another type yields the
// caller's default. The game normally goes through the Settings facade rather than this class.
//
// On disk: "<dir>/settings.db", WAL journal with synchronous=FULL, one table
// kv(k TEXT PRIMARY KEY, type INTEGER NOT NULL, v) WITHOUT ROWID, schema version in
// PRAGMA user_version. Save() writes every change since the last successful save in one
// transaction, so a crash or power loss leaves either the old or the new state.
//
// Opening never fails: a file that is not a database, is damaged, or has a schema this build
// does not know (including a newer version) is moved aside as "settings.db.corrupt-<UTC time>"
// together with its -wal/-shm files, and the store starts empty. When the directory or file
// cannot be used at all, the store works in memory only. Both cases are logged.
//
// Not thread-safe: use from the main thread.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SettingsStore {
public:
    // Opens or creates "settings.db" in dir (creating dir if missing) and loads every key.
    static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& dir);
    // A store that never touches the disk; Save() succeeds and only clears the change list.
    static std::unique_ptr<SettingsStore> InMemory();

    // $XDG_DATA_HOME/toyfront, else $HOME/.local/share/toyfront, else ./toyfront-data.
    // The application's --data-dir option replaces it (the app passes its dir to OpenFile).
    static std::filesystem::path DefaultDataDir();

    static constexpr const char* kFileName = "settings.db";
    static constexpr int kSchemaVersion = 1;

    // Unsaved changes are dropped: only Save() writes.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // A set replaces the key's value and its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // True for a key of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key, sorted by byte value.
    std::vector<std::string> Keys() const;

    // Writes every set, delete and delete-all since the last successful save in one transaction.
    // On failure (disk full, read-only, locked) logs the reason, keeps the changes for the next
    // Save() and returns false. This is what the application quit hook calls.
    bool Save();
    // Whether there are changes that Save() has not written yet.
    bool hasUnsavedChanges() const;

    // The database file, or empty for a store in memory.
    const std::filesystem::path& path() const { return _path; }
    bool isPersistent() const;

    // Full PRAGMA integrity_check of the file; true when it reports "ok" (always for memory).
    bool IntegrityCheck();

private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenResult { Opened, Damaged, Unavailable };

    struct Connection;

    SettingsStore();
    OpenResult OpenDatabase(const std::filesystem::path& file);
    void CloseDatabase();
    bool PrepareStatements();
    bool LoadAll();
    void Put(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path _path;
    // The database connection and its prepared statements, kept out of this header so that no
    // user of the store sees SQLite.
    std::unique_ptr<Connection> _sql;

    std::map<std::string, Value, std::less<>> _values;
    // Keys set or deleted since the last save; _cleared when DeleteAll came first.
    std::set<std::string, std::less<>> _dirty;
    bool _cleared = false;
};

}  // namespace engine
