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
// One process owns a data directory at a time: the store holds an exclusive lock on the
// directory from open to destruction. A second store on the same directory waits up to
// OpenOptions::lockWait for it and then opens the file read-only: it shows what is there, and
// every Save() fails (keeping its changes) instead of overwriting the owner's progress. Such a
// store keeps trying the lock (TakeOverWhenFree) and, once the owner is gone, reads the file anew
// as its new owner, so that it never writes its stale view over the other's progress.
//
// Opening never fails: a file that is not a database, fails a full integrity_check, or has a
// schema this build does not know (including a newer version) is moved aside as
// "settings.db.corrupt-<UTC time>" together with its -wal/-shm files, and the store continues
// from the previous generation, "settings.db.bak", when that one is sound, else empty. The
// previous generation is a copy made with SQLite's backup interface after each open that found
// a sound, non-empty store (not after a take-over). When the file can be read but not written
// (read-only or full disk) the store opens it read-only; when the directory cannot be used at
// all, it works in memory only. Every case is logged.
//
// Not thread-safe: use from the main thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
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
    struct OpenOptions {
        // How long to wait for another process to release the data directory before opening
        // its store read-only.
        std::chrono::milliseconds lockWait{0};
        // How often a store that another process owns tries the lock again (TakeOverWhenFree).
        std::chrono::milliseconds ownerRetry{2000};
        // Judges whether a sound file also holds a whole store (the game: no profile keys
        // without the coin balance, which would read as a first run). A store it rejects is
        // never kept as the previous generation, and the previous generation replaces it when
        // that one passes. Empty: every sound file is whole.
        std::function<bool(const SettingsStore&)> looksWhole;
    };

    // Opens or creates "settings.db" in dir (creating dir if missing) and loads every key.
    static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& dir,
                                                   const OpenOptions& options);
    static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& dir) {
        return OpenFile(dir, OpenOptions{});
    }
    // A store that never touches the disk; Save() succeeds and only clears the change list.
    static std::unique_ptr<SettingsStore> InMemory();

    // $XDG_DATA_HOME/toyfront, else $HOME/.local/share/toyfront, else ./toyfront-data.
    // The application's --data-dir option replaces it (the app passes its dir to OpenFile).
    static std::filesystem::path DefaultDataDir();

    static constexpr const char* kFileName = "settings.db";
    static constexpr const char* kBackupName = "settings.db.bak";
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
    // The type a key holds (None when it is not set): what a copy of the store needs to know.
    enum class ValueType { None, Int, Float, String };
    ValueType TypeOf(std::string_view key) const;

    // Writes every set, delete and delete-all since the last successful save in one transaction.
    // On failure (disk full, read-only, locked) logs the reason, keeps the changes for the next
    // Save() and returns false; a store opened read-only always fails so. This is what the
    // application quit hook calls.
    bool Save();
    // Whether there are changes that Save() has not written yet.
    bool hasUnsavedChanges() const;
    // Called with the reason when a save fails after the last one succeeded (so once for each
    // run of failures), for telling the player that progress is not being saved. A store opened
    // read-only says so through isReadOnly() instead.
    std::function<void(const std::string& reason)> saveFailed;
    // From a failed save (or an open that was read-only) until a save succeeds.
    bool savesFailing() const { return _saveFailing; }
    // Transactions Save() has committed to the file so far: what callers that must land changes
    // together check themselves against.
    std::uint64_t commits() const { return _commits; }

    // The database file, or empty for a store in memory.
    const std::filesystem::path& path() const { return _path; }
    bool isPersistent() const;
    // Opened read-only (another process owns the directory, or the disk takes no writes):
    // changes stay in memory. Each Save() of the directory's owner tries the file again and
    // writes them once the disk takes writes; a store that is not the owner never saves.
    // readOnlyReason() says why, for the player.
    bool isReadOnly() const { return !_readOnlyReason.empty(); }
    const std::string& readOnlyReason() const { return _readOnlyReason; }
    // Read-only because another process owns the directory (not because of the disk).
    bool waitingForOwner() const { return _waitingForOwner; }
    // For a store waitingForOwner(), to be called every frame: at most once per
    // OpenOptions::ownerRetry it tries the directory's lock without waiting. Once the owner has
    // let go, the store becomes the owner and opens the file as OpenFile does (but leaves the
    // previous generation as it is), reading every key from disk again; the changes made meanwhile, which
    // were never saved, are dropped. True on the call that took over: the caller must then reread whatever it
    // keeps of the store.
    bool TakeOverWhenFree();
    // Whether this open replaced the file with the previous generation.
    bool restoredPreviousGeneration() const { return _restored; }

    // Full PRAGMA integrity_check of the file; true when it reports "ok" (always for memory).
    bool IntegrityCheck();

private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenResult { Opened, Damaged, Unavailable };

    struct Connection;

    SettingsStore();
    // The open of a directory whose lock this store holds: from the file, the previous
    // generation or empty; keepGeneration makes a new previous generation of a whole file.
    void OpenOwned(bool keepGeneration);
    OpenResult OpenDatabase(const std::filesystem::path& file);
    void OpenReadOnly(const std::filesystem::path& file, const std::string& reason);
    // Reads the keys of file from a private copy; false with the reason when that fails.
    bool LoadCopy(const std::filesystem::path& file, std::string& problem);
    // A store read-only because its disk took no writes tries the file again.
    bool RegainWrites();
    bool LockDirectory(const std::filesystem::path& dir, std::chrono::milliseconds wait);
    // Sound and whole by `looksWhole`: then the previous generation is put in place of the file.
    bool PreviousGenerationUsable(const std::filesystem::path& dir, const OpenOptions& options);
    bool RestorePreviousGeneration(const std::filesystem::path& dir);
    void KeepPreviousGeneration(const std::filesystem::path& dir);
    void ReportSaveFailure(const std::string& reason);
    void CloseDatabase();
    bool PrepareStatements();
    bool LoadAll();
    void Put(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path _dir;
    OpenOptions _options;
    std::filesystem::path _path;
    std::filesystem::path _file;  // the file a read-only store was read from
    int _lockFd = -1;
    std::string _readOnlyReason;
    bool _restored = false;
    bool _waitingForOwner = false;
    std::chrono::steady_clock::time_point _nextOwnerTry{};
    bool _reportedReadOnlySave = false;
    bool _saveFailing = false;
    std::uint64_t _commits = 0;
    // The database connection and its prepared statements, kept out of this header so that no
    // user of the store sees SQLite.
    std::unique_ptr<Connection> _sql;

    std::map<std::string, Value, std::less<>> _values;
    // Keys set or deleted since the last save; _cleared when DeleteAll came first.
    std::set<std::string, std::less<>> _dirty;
    bool _cleared = false;
};

}  // namespace engine
