#pragma once
// The command line of the toyfront executable (the game; the "simulate" subcommand has its own).
// ParseOptions never exits or prints: it returns the options or one line saying what is wrong,
// and main prints that line and the usage and exits with status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toyfront {

struct Options {
    bool headless = false;
    std::optional<int> frames;  // --frames N, N >= 0
    std::string dataDir;        // --data-dir DIR; empty: the user's data directory
    std::optional<std::uint64_t> seed;
    std::string lang;  // --lang: "en", "zh" or empty (the device language)
    bool windowed = false;
    int width = 1280, height = 720;  // --size WxH
    bool sizeGiven = false;
    std::string screenshot;  // --screenshot FILE
    std::string scene;       // --scene NAME; empty: the start scene
    std::string host;        // --host: "desktop", "pipe" or "pipe:SOCKET"; empty: desktop
    // The battle of a scripted run (with --scene GameScene): --mode campaign|sandbox, --side N,
    // --enemy N, --mission N, --autoplace. The content decides which numbers exist.
    bool sandbox = false;
    std::optional<int> side, enemy, mission;
    bool autoplace = false;
    bool fps = false;         // --fps: show and log the frame rate
    bool varyFrames = false;  // --vary-frames: headless frames of uneven real length
    bool help = false;
};

struct OptionsParse {
    std::optional<Options> options;  // set when the command line was good
    std::string error;               // one line, when it was not
};

// Bounds of --size, in pixels.
inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;

// args excludes the program name. Takes "--name value" and "--name=value".
OptionsParse ParseOptions(const std::vector<std::string>& args);
OptionsParse ParseOptions(int argc, char** argv);
// The usage text, several lines, ending with a newline.
std::string Usage();

// Checks what the options name on disk, before anything runs: the data directory can hold the
// settings store (it is created when missing; a read-only or full disk still opens the store,
// read-only), and the screenshot goes into a folder that exists and takes files. Empty when all
// is well, else one line saying what is wrong.
std::string CheckOptionPaths(const Options& o);

}  // namespace toyfront
