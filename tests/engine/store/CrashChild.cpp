// Saves in a loop until killed, reporting progress to the parent (StoreCrashTest).
// Usage: engine_store_crash_child DIR FD
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/CrashProtocol.h"

using namespace engine;

namespace {
int gFd = -1;
// Sends the message in one write. On a short or failed write _Exit ends the process at once
// without running destructors, so the store is not closed in an orderly way.
void Report(crashtest::Kind kind, int iteration) {
    crashtest::Message m{kind, static_cast<std::uint32_t>(iteration)};
    if (write(gFd, &m, sizeof m) != sizeof m) std::_Exit(5);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        Log::Error("usage: engine_store_crash_child DIR FD");
        return 2;
    }
    gFd = std::atoi(argv[2]);
    Log::setLevel(LogLevel::Warning);
    auto store = SettingsStore::OpenFile(argv[1]);
    if (!store->isPersistent()) {
        Report(crashtest::kFailed, 0);
        return 3;
    }
    // Continues from what survived the last kill: a store holding iteration 7 reports 7 and goes
    // on with 8.
    const int start = store->GetInt("iter", 0);
    Report(crashtest::kReady, start);
    for (int n = start + 1;; ++n) {
        crashtest::ApplyIteration(*store, n);
        // Sent before Save, so after a kill the parent knows that iteration n may or may not have
        // landed.
        Report(crashtest::kSaveBegin, n);
        if (!store->Save()) {
            Report(crashtest::kFailed, n);
            return 4;
        }
        Report(crashtest::kSaveEnd, n);
    }
}
