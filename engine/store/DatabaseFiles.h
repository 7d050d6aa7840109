#pragma once
// File-level handling of an SQLite database: its companion files and moving a bad one aside.
// A database and its -wal file belong together (the -wal holds committed transactions that are
// not yet in the main file), so nothing here ever moves or removes one without the other.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

class DatabaseFiles {
public:
    // "<db>-wal" and "<db>-shm": the names SQLite pairs with a database file.
    static std::filesystem::path WalPath(const std::filesystem::path& db);
    static std::filesystem::path ShmPath(const std::filesystem::path& db);

    // The database, then its -wal and -shm companions.
    static std::vector<std::filesystem::path> FamilyOf(const std::filesystem::path& db);

    // Whether the database or any companion exists.
    static bool AnyExists(const std::filesystem::path& db);

    // UTC time as YYYYmmddTHHMMSSZ.
    static std::string UtcStamp(std::chrono::system_clock::time_point when);

    // Renames db to "<db>.corrupt-<stamp>" and its companions that exist to that name plus
    // "-wal" / "-shm", so that SQLite still pairs them when someone opens the moved file.
    // When any of those names is taken, ".1", ".2", ... is appended to the stamp.
    // Only the files that exist are moved. Returns the new database name (even when only
    // companions existed), or an empty path with ec set when a rename failed.
    static std::filesystem::path MoveAside(const std::filesystem::path& db, std::string_view stamp,
                                           std::error_code& ec);
};

}  // namespace engine
