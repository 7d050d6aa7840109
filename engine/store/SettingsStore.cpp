#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/DatabaseFiles.h"
#include "engine/store/Settings.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Values of the kv.type column. Stored on disk: never renumber.
enum ValueType : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

constexpr int kBusyTimeoutMs = 1000;

// Errors that say the file's content is bad, as opposed to the file being unavailable
// (permissions, locks, I/O): only the first kind justifies moving the file aside.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Runs a statement without parameters to completion. Returns the SQLite result code.
int Run(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    if (s.rc != SQLITE_OK) return s.rc;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// First column of every row, as text.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    Statement s(db, sql);
    if (s.rc != SQLITE_OK) return s.rc;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        out.emplace_back(text ? std::string(text, sqlite3_column_bytes(s.stmt, 0)) : std::string());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& out) {
    Statement s(db, sql);
    if (s.rc != SQLITE_OK) return s.rc;
    int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = sqlite3_column_int64(s.stmt, 0);
    return SQLITE_OK;
}

std::string Joined(const std::vector<std::string>& lines, size_t maxLines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < maxLines; ++i) text += (i ? "; " : "") + lines[i];
    if (lines.size() > maxLines) text += "; ...";
    return text;
}

enum class Verdict { Ready, Fresh, Damaged, Unavailable };
struct Probe {
    Verdict verdict;
    std::string reason;
};

Probe Fail(sqlite3* db, int rc, const char* what) {
    return {IsDamage(rc) ? Verdict::Damaged : Verdict::Unavailable,
            std::string(what) + ": " + ErrorText(db, rc)};
}

Probe ExamineSnapshot(sqlite3* db);

// Decides what the open file is without writing to it. Everything is read in one read
// transaction, so the check, the version and the schema all describe the same state of the file.
Probe Examine(sqlite3* db) {
    if (int rc = Run(db, "BEGIN"); rc != SQLITE_OK) return Fail(db, rc, "starting to read failed");
    Probe probe = ExamineSnapshot(db);
    Run(db, "COMMIT");
    return probe;
}

Probe ExamineSnapshot(sqlite3* db) {
    // The full check: the file is small, and quick_check passes damage that only shows in
    // the order of keys, which later writes would build on.
    std::vector<std::string> check;
    if (int rc = QueryTexts(db, "PRAGMA integrity_check", check); rc != SQLITE_OK)
        return Fail(db, rc, "integrity_check failed");
    if (check.size() != 1 || check[0] != "ok")
        return {Verdict::Damaged, "integrity_check reports damage: " + Joined(check, 3)};

    long long version = 0, objects = 0;
    if (int rc = QueryInt(db, "PRAGMA user_version", version); rc != SQLITE_OK)
        return Fail(db, rc, "reading user_version failed");
    if (int rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects); rc != SQLITE_OK)
        return Fail(db, rc, "reading the schema failed");

    // A kill before the schema transaction committed leaves an empty database: start it anew.
    if (version == 0 && objects == 0) return {Verdict::Fresh, {}};
    if (version > SettingsStore::kSchemaVersion)
        return {Verdict::Damaged, "written by a newer version of the game (schema version " +
                                      std::to_string(version) + ", this build knows up to " +
                                      std::to_string(SettingsStore::kSchemaVersion) + ")"};
    if (version != SettingsStore::kSchemaVersion)
        return {Verdict::Damaged, "unknown schema (user_version " + std::to_string(version) + " with " +
                                      std::to_string(objects) + " schema objects)"};

    // Column name, declared type, NOT NULL, primary-key position.
    Statement s(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid");
    if (s.rc != SQLITE_OK) return Fail(db, s.rc, "reading the kv table's columns failed");
    std::vector<std::string> columns;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i));
            return t ? std::string(t) : std::string();
        };
        columns.push_back(text(0) + " " + text(1) + " " + text(2) + " " + text(3));
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, "reading the kv table's columns failed");
    const std::vector<std::string> expected = {"k TEXT 1 1", "type INTEGER 1 0", "v  0 0"};
    if (columns.empty()) return {Verdict::Damaged, "unknown schema (schema version 1 but no kv table)"};
    if (columns != expected)
        return {Verdict::Damaged, "unknown schema (kv table columns: " + Joined(columns, 6) + ")"};
    return {Verdict::Ready, {}};
}

// False only for a non-empty regular file that does not start like an SQLite database: such a
// file is rejected before SQLite opens it (and touches its -wal/-shm).
bool HasSqliteHeader(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return true;
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    if (!in) return !in.bad() && in.gcount() == 0;  // unreadable: let SQLite report why
    return std::memcmp(header, "SQLite format 3", 16) == 0;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

// The SQLite side of the store: the connection and the statements every save reuses. db stays null
// while the store works in memory.
struct SettingsStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

SettingsStore::SettingsStore() : _sql(std::make_unique<Connection>()) {}

bool SettingsStore::isPersistent() const {
    return _sql->db != nullptr;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const fs::path& dir, const OpenOptions& options) {
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Error("settings: cannot use data directory ", dir, " (", ec ? ec.message() : "not a directory",
                   "); settings are kept in memory only and will not be saved");
        return store;
    }
    const fs::path file = dir / kFileName;
    store->_dir = dir;
    store->_options = options;
    // Whoever holds the lock may be writing right now: nothing below (moving a file aside,
    // creating the schema, the previous generation) is done without it.
    if (!store->LockDirectory(dir, options.lockWait)) {
        store->OpenReadOnly(file, "another toyfront is using " + dir.string());
        store->_waitingForOwner = true;
        store->_nextOwnerTry = std::chrono::steady_clock::now() + options.ownerRetry;
        return store;
    }
    store->OpenOwned(true);
    return store;
}

// Under the directory's lock.
void SettingsStore::OpenOwned(bool keepGeneration) {
    const fs::path& dir = _dir;
    const OpenOptions& options = _options;
    const fs::path file = dir / kFileName;
    std::error_code ec;

    // A -wal without its database would be joined to the new file SQLite creates, and SQLite
    // deletes the -wal of an empty database; either way it is kept aside instead.
    std::uintmax_t size = fs::file_size(file, ec);
    const bool noDatabase =
        fs::exists(fs::symlink_status(file, ec)) ? (fs::is_regular_file(file, ec) && size == 0) : true;
    if (noDatabase &&
        (fs::exists(DatabaseFiles::WalPath(file), ec) || fs::exists(DatabaseFiles::ShmPath(file), ec))) {
        fs::path aside =
            DatabaseFiles::MoveAside(file, DatabaseFiles::UtcStamp(std::chrono::system_clock::now()), ec);
        if (ec) {
            Log::Error("settings: found ", DatabaseFiles::WalPath(file), " or ", DatabaseFiles::ShmPath(file),
                       " without a database in ", file, " and could not move them aside (", ec.message(),
                       "); settings are kept in memory only");
            return;
        }
        Log::Warning("settings: found -wal/-shm files without a database in ", file,
                     "; moved them aside next to ", aside);
    }

    // A damaged file is moved aside once and the open retried, on the previous generation when
    // that one is sound, else on a new, empty file.
    for (int attempt = 0;; ++attempt) {
        OpenResult result = OpenDatabase(file);
        if (result == OpenResult::Opened) {
            if (!options.looksWhole || options.looksWhole(*this)) {
                if (keepGeneration) KeepPreviousGeneration(dir);
                return;
            }
            if (attempt > 0 || !PreviousGenerationUsable(dir, options)) {
                // Kept as it is, but not as the previous generation: that one may still be needed.
                Log::Error("settings: ", file,
                           " is readable but incomplete, and there is no sound previous generation to "
                           "restore; it is used as it is");
                return;
            }
            CloseDatabase();
            _values.clear();
            result = OpenResult::Damaged;
            Log::Error("settings: ", file, " is readable but incomplete");
        }
        if (result == OpenResult::Unavailable) {
            // A file that is there is shown as it is; with none, there is nothing to show.
            if (fs::is_regular_file(file, ec))
                OpenReadOnly(file, "the data directory " + dir.string() + " takes no writes");
            else
                Log::Error("settings: settings are kept in memory only and will not be saved");
            return;
        }
        if (attempt > 0) {
            Log::Error("settings: the new ", file, " is unusable too; settings are kept in memory only");
            break;
        }
        const bool fromBackup = PreviousGenerationUsable(dir, options);
        fs::path aside =
            DatabaseFiles::MoveAside(file, DatabaseFiles::UtcStamp(std::chrono::system_clock::now()), ec);
        if (ec) {
            Log::Error("settings: could not move the unusable ", file, " aside (", ec.message(),
                       "); it is left untouched and settings are kept in memory only");
            break;
        }
        if (fromBackup && RestorePreviousGeneration(dir)) {
            Log::Error("settings: moved the unusable ", file, " aside to ", aside, "; continuing from ",
                       dir / kBackupName, ", the previous generation");
        } else {
            Log::Error("settings: moved the unusable ", file, " aside to ", aside,
                       "; starting with empty settings");
        }
    }
    _path.clear();
    _values.clear();
}

bool SettingsStore::TakeOverWhenFree() {
    if (!_waitingForOwner) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < _nextOwnerTry) return false;
    _nextOwnerTry = now + _options.ownerRetry;
    if (!LockDirectory(_dir, std::chrono::milliseconds(0))) return false;
    // What this process changed while it could only read was never saved, and the owner's
    // progress since is newer: the file is read anew and those changes are dropped.
    const std::size_t dropped = _dirty.size() + (_cleared ? 1 : 0);
    CloseDatabase();
    _values.clear();
    _dirty.clear();
    _cleared = false;
    _path.clear();
    _file.clear();
    _readOnlyReason.clear();
    _restored = false;
    _reportedReadOnlySave = false;
    _saveFailing = false;
    _waitingForOwner = false;
    Log::Info("settings: ", _dir, " is free now; reading it again as its owner",
              dropped ? " and dropping " + std::to_string(dropped) + " changes that could not be saved" : "");
    // The copy's syncs would cost the frame tens of milliseconds; the previous generation the
    // other game kept at its open stays, and the next start keeps a new one.
    OpenOwned(false);
    return true;
}

bool SettingsStore::LockDirectory(const fs::path& dir, std::chrono::milliseconds wait) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Nothing to lock with (odd file systems): no worse than before the lock existed.
        Log::Warning("settings: cannot lock ", dir, " (", std::strerror(errno),
                     "); another process could use it at the same time");
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool waited = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            _lockFd = fd;
            if (waited) Log::Info("settings: ", dir, " is free now");
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            Log::Warning("settings: cannot lock ", dir, " (", std::strerror(errno),
                         "); another process could use it at the same time");
            ::close(fd);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        if (!waited) Log::Info("settings: waiting for another toyfront to release ", dir);
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    return false;
}

void SettingsStore::OpenReadOnly(const fs::path& file, const std::string& reason) {
    CloseDatabase();
    _values.clear();
    _readOnlyReason = reason;
    _file = file;
    // Known from the open on (isReadOnly): no save of this run is reported as a new failure.
    _saveFailing = true;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Log::Error("settings: ", reason, "; starting with empty settings that will not be saved");
        return;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        _sql->db = db;
        _path = file;
        if (LoadAll()) {
            Log::Error("settings: ", reason, "; ", file, " is open read-only with ", _values.size(),
                       " keys, and progress will not be saved");
            return;
        }
        rc = sqlite3_errcode(db);
        _sql->db = nullptr;
        _path.clear();
    }
    const std::string direct = ErrorText(db, rc);
    sqlite3_close_v2(db);
    _values.clear();
    // Reading a WAL database needs its -shm, which a read-only or full disk may not let SQLite
    // create: a private copy elsewhere can still be read.
    std::string problem;
    if (LoadCopy(file, problem)) {
        Log::Error("settings: ", reason, "; read ", _values.size(), " keys from ", file,
                   ", and progress will not be saved until it takes writes again");
        return;
    }
    _values.clear();
    Log::Error("settings: ", reason, ", and reading ", file, " failed (", direct, "; from a copy: ", problem,
               "); starting with empty settings that will not be saved");
}

bool SettingsStore::LoadCopy(const fs::path& file, std::string& problem) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "toyfront-settings-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        problem = "no temporary directory";
        return false;
    }
    const fs::path tmp = pattern, copy = tmp / kFileName;
    fs::copy_file(file, copy, ec);
    if (!ec && fs::exists(DatabaseFiles::WalPath(file)))
        fs::copy_file(DatabaseFiles::WalPath(file), DatabaseFiles::WalPath(copy), ec);
    bool ok = false;
    if (ec) {
        problem = "copying it failed: " + ec.message();
    } else {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            const Probe probe = Examine(db);
            if (probe.verdict == Verdict::Ready) {
                _sql->db = db;
                ok = LoadAll();
                if (!ok) problem = ErrorText(db, sqlite3_errcode(db));
                _sql->db = nullptr;
            } else {
                problem = probe.reason.empty() ? "no settings in it" : probe.reason;
            }
        } else {
            problem = ErrorText(db, rc);
        }
        sqlite3_close_v2(db);
    }
    fs::remove_all(tmp, ec);
    return ok;
}

bool SettingsStore::RegainWrites() {
    // Only the owner of the directory: nobody else has written the file since it was read, so the
    // changes in memory still apply to it.
    if (_lockFd < 0 || _file.empty()) return false;
    auto values = std::move(_values);
    const OpenResult result = OpenDatabase(_file);
    _values = std::move(values);
    if (result != OpenResult::Opened) {
        CloseDatabase();
        _path.clear();
        return false;
    }
    Log::Info("settings: ", _file, " takes writes again");
    _readOnlyReason.clear();
    _reportedReadOnlySave = false;
    return true;
}

bool SettingsStore::PreviousGenerationUsable(const fs::path& dir, const OpenOptions& options) {
    const fs::path bak = dir / kBackupName;
    std::error_code ec;
    if (!fs::is_regular_file(bak, ec) || !HasSqliteHeader(bak)) return false;
    SettingsStore previous;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(bak.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    const Probe probe = Examine(db);
    previous._sql->db = db;
    previous._path = bak;
    const bool loaded = probe.verdict == Verdict::Ready && previous.LoadAll();
    const bool usable =
        loaded && !previous._values.empty() && (!options.looksWhole || options.looksWhole(previous));
    if (!usable)
        Log::Warning("settings: the previous generation ", bak, " cannot stand in (",
                     probe.verdict != Verdict::Ready ? probe.reason
                     : loaded                        ? "it is incomplete too"
                                                     : "unreadable",
                     ")");
    return usable;
}

bool SettingsStore::RestorePreviousGeneration(const fs::path& dir) {
    // A copy under another name first, then one rename: a kill half-way leaves either no
    // settings.db (the next start restores again) or the whole copy.
    const fs::path bak = dir / kBackupName, file = dir / kFileName, part = dir / "settings.db.restoring";
    std::error_code ec;
    fs::remove(part, ec);
    fs::copy_file(bak, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        fs::rename(part, file, ec);
    }
    if (ec) {
        Log::Error("settings: could not restore ", bak, " (", ec.message(), ")");
        fs::remove(part, ec);
        return false;
    }
    _restored = true;
    return true;
}

void SettingsStore::KeepPreviousGeneration(const fs::path& dir) {
    // An empty store has nothing worth keeping, and must not replace a generation that has.
    if (!_sql->db || _values.empty()) return;
    const fs::path bak = dir / kBackupName, part = dir / "settings.db.bak-new";
    std::error_code ec;
    fs::remove(part, ec);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(part.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(dst, 1);
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", _sql->db, "main");
        if (!b) {
            rc = sqlite3_errcode(dst);
        } else {
            rc = sqlite3_backup_step(b, -1);
            const int finish = sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
        // The copy stands alone: no -wal of its own to lose or to mismatch.
        if (rc == SQLITE_OK) rc = Run(dst, "PRAGMA journal_mode=DELETE");
    }
    std::string reason = rc == SQLITE_OK ? std::string() : ErrorText(dst, rc);
    sqlite3_close_v2(dst);
    if (rc == SQLITE_OK) fs::rename(part, bak, ec);
    if (rc != SQLITE_OK || ec) {
        Log::Warning("settings: could not keep the previous generation ", bak, " (",
                     rc != SQLITE_OK ? reason : ec.message(), "); the one there stays");
        fs::remove(part, ec);
    }
}

SettingsStore::OpenResult SettingsStore::OpenDatabase(const fs::path& file) {
    CloseDatabase();
    if (!HasSqliteHeader(file)) {
        Log::Error("settings: ", file, " is unusable: file is not a database (no SQLite header)");
        return OpenResult::Damaged;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Leaves the file as it is: it may be fine and only out of reach right now.
    auto unavailable = [&](const std::string& reason) {
        Log::Error("settings: cannot open ", file, " for writing: ", reason);
        sqlite3_close_v2(db);
        return OpenResult::Unavailable;
    };
    auto damaged = [&](const std::string& reason) {
        Log::Error("settings: ", file, " is unusable: ", reason);
        sqlite3_close_v2(db);
        return OpenResult::Damaged;
    };
    if (rc != SQLITE_OK) return unavailable(ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing checkpoints the -wal into the main file; until the file is known good that would
    // write into a file we may still move aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Probe probe = Examine(db);
    if (probe.verdict == Verdict::Unavailable) return unavailable(probe.reason);
    if (probe.verdict == Verdict::Damaged) return damaged(probe.reason);

    std::vector<std::string> mode;
    if ((rc = QueryTexts(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
        return unavailable("setting WAL mode: " + ErrorText(db, rc));
    if (mode.empty() || mode[0] != "wal")
        Log::Warning("settings: ", file, " could not switch to WAL journal (got ",
                     mode.empty() ? "nothing" : mode[0], "); saves stay atomic with the rollback journal");
    if ((rc = Run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return unavailable("setting synchronous: " + ErrorText(db, rc));

    if (probe.verdict == Verdict::Fresh) {
        // One transaction: a kill before COMMIT leaves the empty database, which opens as fresh.
        const char* steps[] = {
            "BEGIN IMMEDIATE",
            "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, type INTEGER NOT NULL, v) WITHOUT ROWID",
            "PRAGMA user_version=1", "COMMIT"};
        for (const char* sql : steps) {
            if ((rc = Run(db, sql)) == SQLITE_OK) continue;
            std::string reason = "creating the schema: " + ErrorText(db, rc);
            if (!sqlite3_get_autocommit(db)) Run(db, "ROLLBACK");
            return unavailable(reason);
        }
    }

    _sql->db = db;
    _path = file;
    if (!PrepareStatements()) {
        std::string reason = "preparing statements: " + ErrorText(_sql->db, sqlite3_errcode(_sql->db));
        CloseDatabase();
        db = nullptr;
        _path.clear();
        return unavailable(reason);
    }
    if (!LoadAll()) {
        rc = sqlite3_errcode(_sql->db);
        std::string reason = "reading the settings: " + ErrorText(_sql->db, rc);
        sqlite3_db_config(_sql->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDatabase();
        db = nullptr;
        _path.clear();
        _values.clear();
        return IsDamage(rc) ? damaged(reason) : unavailable(reason);
    }
    // Known good: let the last close fold the -wal back into the main file.
    sqlite3_db_config(_sql->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (sqlite3_db_readonly(_sql->db, "main") == 1)
        Log::Warning("settings: ", file, " can only be read; settings load but saving them will fail");
    Log::Info("settings: opened ", file, probe.verdict == Verdict::Fresh ? " (new)" : "", " with ",
              _values.size(), " keys");
    return OpenResult::Opened;
}

bool SettingsStore::PrepareStatements() {
    return sqlite3_prepare_v3(_sql->db, "INSERT OR REPLACE INTO kv(k, type, v) VALUES(?1, ?2, ?3)", -1,
                              SQLITE_PREPARE_PERSISTENT, &_sql->upsert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_sql->db, "DELETE FROM kv WHERE k = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                              &_sql->remove, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_sql->db, "DELETE FROM kv", -1, SQLITE_PREPARE_PERSISTENT, &_sql->removeAll,
                              nullptr) == SQLITE_OK;
}

void SettingsStore::CloseDatabase() {
    sqlite3_finalize(_sql->upsert);
    sqlite3_finalize(_sql->remove);
    sqlite3_finalize(_sql->removeAll);
    _sql->upsert = _sql->remove = _sql->removeAll = nullptr;
    if (_sql->db) sqlite3_close_v2(_sql->db);
    _sql->db = nullptr;
}

bool SettingsStore::LoadAll() {
    _values.clear();
    Statement s(_sql->db, "SELECT k, type, v FROM kv");
    if (s.rc != SQLITE_OK) return false;
    int rc;
    size_t skipped = 0;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        std::string key = k ? std::string(k, sqlite3_column_bytes(s.stmt, 0)) : std::string();
        long long type = sqlite3_column_int64(s.stmt, 1);
        int stored = sqlite3_column_type(s.stmt, 2);
        if (type == kTypeInt && stored == SQLITE_INTEGER) {
            long long v = sqlite3_column_int64(s.stmt, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                _values.emplace(std::move(key), static_cast<int>(v));
                continue;
            }
        } else if (type == kTypeFloat && stored == SQLITE_FLOAT) {
            _values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(s.stmt, 2)));
            continue;
        } else if (type == kTypeFloat && stored == SQLITE_NULL) {
            // SQLite stores a bound NaN as NULL.
            _values.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (type == kTypeString && stored == SQLITE_TEXT) {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 2));
            _values.emplace(std::move(key), std::string(v ? v : "", sqlite3_column_bytes(s.stmt, 2)));
            continue;
        }
        if (++skipped <= 5)
            Log::Warning("settings: ", _path, ": ignoring key \"", key, "\" with unknown type ", type,
                         " / storage ", stored);
    }
    if (skipped > 5)
        Log::Warning("settings: ", _path, ": ignored ", skipped, " keys with unknown types in all");
    return rc == SQLITE_DONE;
}

SettingsStore::~SettingsStore() {
    Settings::Forget(this);
    CloseDatabase();
    // Only after the last write has reached the file does the next process get it.
    if (_lockFd >= 0) ::close(_lockFd);
}

fs::path SettingsStore::DefaultDataDir() {
    // Relative XDG paths are invalid and to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "toyfront";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "toyfront";
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path("toyfront-data") : cwd / "toyfront-data";
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void SettingsStore::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    if (_dirty.find(key) == _dirty.end()) _dirty.emplace(key);
}

void SettingsStore::DeleteAll() {
    _values.clear();
    _dirty.clear();
    _cleared = true;
}

SettingsStore::ValueType SettingsStore::TypeOf(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return ValueType::None;
    if (std::holds_alternative<int>(*v)) return ValueType::Int;
    if (std::holds_alternative<float>(*v)) return ValueType::Float;
    return ValueType::String;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [k, v] : _values) keys.push_back(k);
    return keys;
}

bool SettingsStore::hasUnsavedChanges() const {
    return _cleared || !_dirty.empty();
}

bool SettingsStore::Save() {
    if (!hasUnsavedChanges()) return true;
    if (isReadOnly() && !RegainWrites()) {
        // Once in the log; the changes stay, so nothing claims to be saved that was not.
        if (!_reportedReadOnlySave)
            Log::Error("settings: not saving: ", _readOnlyReason, "; changes are kept in memory only");
        _reportedReadOnlySave = true;
        ReportSaveFailure(_readOnlyReason);
        return false;
    }
    if (!_sql->db) {
        _dirty.clear();
        _cleared = false;
        return true;
    }

    int rc = Run(_sql->db, "BEGIN IMMEDIATE");
    auto step = [&](sqlite3_stmt* stmt) {
        if (rc != SQLITE_OK) return;
        int r = sqlite3_step(stmt);
        rc = r == SQLITE_DONE ? SQLITE_OK : r;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    };
    if (rc == SQLITE_OK && _cleared) step(_sql->removeAll);
    for (const std::string& key : _dirty) {
        if (rc != SQLITE_OK) break;
        const Value* v = Find(key);
        if (!v) {
            sqlite3_bind_text64(_sql->remove, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            step(_sql->remove);
            continue;
        }
        sqlite3_bind_text64(_sql->upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* i = std::get_if<int>(v)) {
            sqlite3_bind_int(_sql->upsert, 2, kTypeInt);
            sqlite3_bind_int64(_sql->upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(v)) {
            sqlite3_bind_int(_sql->upsert, 2, kTypeFloat);
            sqlite3_bind_double(_sql->upsert, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(*v);
            sqlite3_bind_int(_sql->upsert, 2, kTypeString);
            sqlite3_bind_text64(_sql->upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        step(_sql->upsert);
    }
    if (rc == SQLITE_OK) rc = Run(_sql->db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string reason = ErrorText(_sql->db, rc);
        if (!sqlite3_get_autocommit(_sql->db)) Run(_sql->db, "ROLLBACK");
        Log::Error("settings: saving ", _dirty.size() + (_cleared ? 1 : 0), " changes to ", _path,
                   " failed: ", reason, "; they stay in memory for the next save");
        ReportSaveFailure(reason);
        return false;
    }
    _dirty.clear();
    _cleared = false;
    _saveFailing = false;
    ++_commits;
    return true;
}

void SettingsStore::ReportSaveFailure(const std::string& reason) {
    // Once for each run of failures: every coin change saves, and the player needs to hear it
    // once, not on every one.
    if (_saveFailing) return;
    _saveFailing = true;
    if (saveFailed) saveFailed(reason);
}

bool SettingsStore::IntegrityCheck() {
    if (!_sql->db) return true;
    std::vector<std::string> lines;
    int rc = QueryTexts(_sql->db, "PRAGMA integrity_check", lines);
    if (rc != SQLITE_OK) {
        Log::Error("settings: integrity_check of ", _path, " failed: ", ErrorText(_sql->db, rc));
        return false;
    }
    if (lines.size() == 1 && lines[0] == "ok") return true;
    Log::Error("settings: integrity_check of ", _path, " reports: ", Joined(lines, 5));
    return false;
}

}  // namespace engine
