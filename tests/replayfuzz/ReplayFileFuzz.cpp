// libFuzzer target for the replay reader. Besides the sanitizers' own checks, it traps when the
// reader accepts a file but leaves a value outside what the reader promises, when an error is
// not one line, or when an accepted file does not write and read back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/scenes/ReplayFile.h"

namespace {

using namespace toyfront;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReplayFile file;
    std::string error;
    const bool ok = ReplayFile::Read(text, file, error);
    Check(ok == error.empty());
    Check(error.find('\n') == std::string::npos);
    if (!ok) return 0;
    Check(file.version == ReplayFile::kVersion);
    Check(file.side >= 0 && file.side <= 9 && file.enemy >= 0 && file.enemy <= 9);
    Check(file.stepMs >= 1 && file.stepMs <= 100);
    Check(file.commands.size() <= ReplayFile::kMaxCommands);
    Check(file.profile.size() <= ReplayFile::kMaxProfileValues);
    long long last = 0;
    for (const ReplayCommand& c : file.commands) {
        Check(c.step >= 1 && c.step >= last && c.step <= file.endStep);
        last = c.step;
        Check(c.team == 0 || c.team == 1);
    }
    // What was accepted writes and reads back to the same record.
    ReplayFile again;
    std::string error2;
    Check(ReplayFile::Read(file.Write(), again, error2));
    Check(again == file);
    return 0;
}
