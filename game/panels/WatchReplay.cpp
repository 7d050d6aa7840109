/*
 * Connects a finished battle's replay file to a viewer that the platform registers through
 * SetOpener(). Callers get the path from BattleReplay() and hand it to Open().
 */
#include "game/panels/WatchReplay.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Runtime.h"
#include "game/scenes/BattleRecorder.h"

namespace toyfront {

namespace {

// A function-local static is built on first use, so an opener can be registered even during static
// initialisation.
WatchReplay::Opener& TheOpener() {
    static WatchReplay::Opener opener;
    return opener;
}

}  // namespace

void WatchReplay::SetOpener(Opener opener) {
    TheOpener() = std::move(opener);
}

bool WatchReplay::CanOpen() {
    return static_cast<bool>(TheOpener());
}

std::string WatchReplay::BattleReplay() {
    if (!engine::Runtime::TryCurrent()) return {};
    const BattleRecorder& recorder = BattleRecorder::Current();
    if (!recorder.decided()) return {};
    const std::string& file = recorder.lastWritten();
    std::error_code ec;
    // The error_code overload reports a file system failure as "not a regular file" instead of
    // throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return {};
    return file;
}

bool WatchReplay::Open(const std::string& file, std::string& error) {
    if (!CanOpen()) {
        error = "this platform has no replay viewer";
        return false;
    }
    if (file.empty()) {
        error = "the battle's replay was not saved";
        return false;
    }
    return TheOpener()(file, error);
}

}  // namespace toyfront
