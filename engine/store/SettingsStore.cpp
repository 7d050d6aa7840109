#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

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

// Decides what the open file is without writing to it.
Probe Examine(sqlite3* db) {
    std::vector<std::string> check;
    if (int rc = QueryTexts(db, "PRAGMA quick_check", check); rc != SQLITE_OK)
        return Fail(db, rc, "quick_check failed");
    if (check.size() != 1 || check[0] != "ok")
        return {Verdict::Damaged, "quick_check reports damage: " + Joined(check, 3)};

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

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const fs::path& dir) {
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Error("settings: cannot use data directory ", dir, " (", ec ? ec.message() : "not a directory",
                   "); settings are kept in memory only and will not be saved");
        return store;
    }
    const fs::path file = dir / kFileName;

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
            return store;
        }
        Log::Warning("settings: found -wal/-shm files without a database in ", file,
                     "; moved them aside next to ", aside);
    }

    // A damaged file is moved aside once and the open retried on the new, empty file.
    for (int attempt = 0;; ++attempt) {
        OpenResult result = store->OpenDatabase(file);
        if (result == OpenResult::Opened) return store;
        if (result == OpenResult::Unavailable) break;
        if (attempt > 0) {
            Log::Error("settings: the new ", file, " is unusable too; settings are kept in memory only");
            break;
        }
        fs::path aside =
            DatabaseFiles::MoveAside(file, DatabaseFiles::UtcStamp(std::chrono::system_clock::now()), ec);
        if (ec) {
            Log::Error("settings: could not move the unusable ", file, " aside (", ec.message(),
                       "); it is left untouched and settings are kept in memory only");
            break;
        }
        Log::Error("settings: moved the unusable ", file, " aside to ", aside,
                   "; starting with empty settings");
    }
    store->_path.clear();
    store->_values.clear();
    return store;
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
        Log::Error("settings: cannot open ", file, ": ", reason,
                   "; settings are kept in memory only and will not be saved");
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
        return false;
    }
    _dirty.clear();
    _cleared = false;
    return true;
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
