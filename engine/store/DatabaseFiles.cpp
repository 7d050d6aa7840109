#include "engine/store/DatabaseFiles.h"

#include <ctime>

namespace engine {
namespace fs = std::filesystem;

fs::path DatabaseFiles::WalPath(const fs::path& db) {
    return fs::path(db.native() + "-wal");
}
fs::path DatabaseFiles::ShmPath(const fs::path& db) {
    return fs::path(db.native() + "-shm");
}

std::vector<fs::path> DatabaseFiles::FamilyOf(const fs::path& db) {
    return {db, WalPath(db), ShmPath(db)};
}

bool DatabaseFiles::AnyExists(const fs::path& db) {
    for (const auto& p : FamilyOf(db)) {
        std::error_code ec;
        // symlink_status: a dangling link still occupies the name.
        if (fs::exists(fs::symlink_status(p, ec))) return true;
    }
    return false;
}

std::string DatabaseFiles::UtcStamp(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

fs::path DatabaseFiles::MoveAside(const fs::path& db, std::string_view stamp, std::error_code& ec) {
    ec.clear();
    const std::string base = db.native() + ".corrupt-" + std::string(stamp);
    fs::path target;
    for (int n = 0;; ++n) {
        target = n == 0 ? fs::path(base) : fs::path(base + "." + std::to_string(n));
        if (!AnyExists(target)) break;
    }
    // The database goes first: should we be stopped half-way, a -wal left behind without its
    // database is found and moved aside on the next open instead of being joined to a new file.
    const auto from = FamilyOf(db);
    const auto to = FamilyOf(target);
    for (size_t i = 0; i < from.size(); ++i) {
        std::error_code existsEc;
        if (!fs::exists(fs::symlink_status(from[i], existsEc))) continue;
        fs::rename(from[i], to[i], ec);
        if (ec) return {};
    }
    return target;
}

}  // namespace engine
