/*
 * Turns the command line into an Options value in two separate stages. ParseOptions walks the
 * arguments once, filling a local Options through small strict parsers, stops at the first error,
 * and checks rules between options only after the walk, since options may come in any order.
 * CheckOptionPaths then takes the parsed result and touches the disk, creating the data directory
 * and making short-lived probe files. Failures in both stages travel as a message string, where
 * empty means success.
 */
#include "app/Options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

namespace toyfront {

namespace {

// Decimal digits only: no sign, no spaces, no leading '+', within the type.
template <class T>
bool ParseUnsigned(std::string_view s, T& out) {
    // Twenty digits are enough for the largest 64-bit value, 18446744073709551615; leading zeros
    // count towards that length.
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A digit string can still be too big for T: 4294967296 fails here for a 32-bit unsigned. out
    // is written only after this check, so a failed parse leaves the caller's value alone.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Splits at the first x or X, so "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3"
// is not all digits. w and h change only when both sides are good.
bool ParseSize(std::string_view s, int& w, int& h) {
    const std::size_t x = s.find_first_of("xX");
    // Must come before the substr calls: npos + 1 wraps to 0 and would read the whole text as the
    // height.
    if (x == std::string_view::npos) return false;
    unsigned ww = 0, hh = 0;
    if (!ParseUnsigned(s.substr(0, x), ww) || !ParseUnsigned(s.substr(x + 1), hh)) return false;
    // The bounds are inclusive and checked while still unsigned, so the casts to int below cannot
    // overflow.
    if (ww < static_cast<unsigned>(kMinWindowSide) || ww > static_cast<unsigned>(kMaxWindowSide) ||
        hh < static_cast<unsigned>(kMinWindowSide) || hh > static_cast<unsigned>(kMaxWindowSide))
        return false;
    w = static_cast<int>(ww);
    h = static_cast<int>(hh);
    return true;
}

// What a value-less option leaves empty, for the messages.
std::string Quoted(std::string_view s) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "'" + std::string(s) once inlined.
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out += s;
    out += '\'';
    return out;
}

// Whether a file can be made in dir: 0, or the errno of the attempt.
int ProbeFiles(const std::filesystem::path& dir) {
    // The process id keeps two running instances from probing with the same name.
    const std::filesystem::path probe = dir / (".toyfront-probe-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail rather than reuse a file already there, so the unlink below
    // removes only what this call made.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

// Returns an empty string when the directory is usable. Directories made here stay, even if the
// probe afterwards fails.
std::string CheckDataDir(const std::string& given) {
    namespace fs = std::filesystem;
    const fs::path dir(given);
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        return "--data-dir " + Quoted(given) + " is not a directory";
    // Makes missing parents too, and reports no error for a directory that already exists. A
    // missing directory on a read-only disk therefore fails here; the tolerance for EROFS below
    // helps only one that exists.
    fs::create_directories(dir, ec);
    if (ec) return "--data-dir " + Quoted(given) + " cannot be created (" + ec.message() + ")";
    // A disk that is read-only or full still shows the profile on it, read-only; anything else
    // (a pseudo file system, no permission) cannot hold one at all.
    const int error = ProbeFiles(dir);
    if (error != 0 && error != EROFS && error != ENOSPC && error != EDQUOT)
        return "--data-dir " + Quoted(given) + " cannot hold files (" + std::strerror(error) + ")";
    return {};
}

std::string CheckScreenshot(const std::string& given) {
    namespace fs = std::filesystem;
    const fs::path file(given);
    std::error_code ec;
    if (fs::is_directory(file, ec)) return "--screenshot " + Quoted(given) + " is a directory";
    // A bare name such as "shot.png" has an empty parent path, which stands for the current
    // directory.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec))
        return "--screenshot " + Quoted(given) + ": the folder " + Quoted(folder.string()) +
               " does not exist";
    // Stricter than the data directory: a full or read-only disk is an error too, since the
    // picture has to be written.
    if (const int error = ProbeFiles(folder); error != 0)
        return "--screenshot " + Quoted(given) + ": the folder " + Quoted(folder.string()) +
               " takes no files (" + std::strerror(error) + ")";
    return {};
}

}  // namespace

// The data directory goes first because its check may create it: with "--data-dir d --screenshot
// d/a.png" the folder d exists by the time the screenshot is checked.
std::string CheckOptionPaths(const Options& o) {
    if (!o.dataDir.empty())
        if (std::string e = CheckDataDir(o.dataDir); !e.empty()) return e;
    if (!o.screenshot.empty())
        if (std::string e = CheckScreenshot(o.screenshot); !e.empty()) return e;
    return {};
}

OptionsParse ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // Set by every option that describes a battle, so that the scene requirement can be tested
    // after the loop, when --scene has been seen wherever it stands.
    bool battleOption = false;
    auto fail = [](std::string message) { return OptionsParse{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // The length test also refuses a bare "--", so there is no end-of-options marker.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") return fail("unexpected argument " + Quoted(arg));

        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        // Only the first '=' splits: "--data-dir=a=b" gives the value "a=b". name stays a view
        // into args, which is never modified, so it remains valid when takeValue moves i on.
        if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = std::string(arg.substr(eq + 1));
        }

        auto flag = [&](bool& target) -> std::optional<std::string> {
            // Even "--fps=" is refused: inlineValue is then set, though empty.
            if (inlineValue) return std::string(name) + " takes no value";
            target = true;
            return std::nullopt;
        };
        // The value of an option: inline after '=' or the next argument.
        std::string value;
        auto takeValue = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                value = *inlineValue;
            } else {
                if (i + 1 >= args.size()) return std::string(name) + " needs a value";
                // Advancing i consumes the argument, so the loop does not see it as an option. It
                // is taken whatever it looks like: "--scene --fps" asks for a scene named "--fps".
                value = args[++i];
            }
            // Refusing empty values in both forms lets an empty string in Options mean that the
            // option was not given.
            if (value.empty()) return std::string(name) + " needs a value";
            return std::nullopt;
        };

        std::optional<std::string> error;
        if (name == "--help") {
            error = flag(o.help);
        } else if (name == "--headless") {
            error = flag(o.headless);
        } else if (name == "--fps") {
            error = flag(o.fps);
        } else if (name == "--vary-frames") {
            error = flag(o.varyFrames);
        } else if (name == "--windowed") {
            error = flag(o.windowed);
        } else if (name == "--frames") {
            // The assignment is intended: takeValue returns an error or nothing, and the value is
            // looked at only when there was no error. The other options with values follow the
            // same pattern.
            if (!(error = takeValue())) {
                unsigned n = 0;
                // Options holds an int, so values above its maximum are refused before the cast.
                if (!ParseUnsigned(value, n) || n > static_cast<unsigned>(std::numeric_limits<int>::max()))
                    error = "--frames wants a whole number of frames >= 0, not " + Quoted(value);
                else
                    o.frames = static_cast<int>(n);
            }
        } else if (name == "--seed") {
            if (!(error = takeValue())) {
                std::uint64_t n = 0;
                if (!ParseUnsigned(value, n))
                    error =
                        "--seed wants a whole number from 0 to 18446744073709551615, not " + Quoted(value);
                else
                    o.seed = n;
            }
        } else if (name == "--data-dir") {
            if (!(error = takeValue())) o.dataDir = value;
        } else if (name == "--lang") {
            if (!(error = takeValue())) {
                if (value != "en" && value != "zh")
                    error = "--lang wants en or zh, not " + Quoted(value);
                else
                    o.lang = value;
            }
        } else if (name == "--size") {
            if (!(error = takeValue())) {
                if (!ParseSize(value, o.width, o.height))
                    error = "--size wants WIDTHxHEIGHT with each side from " +
                            std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                            " pixels, not " + Quoted(value);
                else
                    o.sizeGiven = true;
            }
        } else if (name == "--screenshot") {
            if (!(error = takeValue())) o.screenshot = value;
        } else if (name == "--scene") {
            if (!(error = takeValue())) o.scene = value;
        } else if (name == "--host") {
            if (!(error = takeValue())) {
                // "pipe:" alone is five characters long and is refused, as no socket name follows
                // it.
                if (value != "desktop" && value != "pipe" &&
                    !(value.size() > 5 && value.starts_with("pipe:")))
                    error = "--host wants desktop, pipe or pipe:SOCKET, not " + Quoted(value);
                else
                    o.host = value;
            }
        } else if (name == "--mode") {
            if (!(error = takeValue())) {
                if (value != "campaign" && value != "sandbox")
                    error = "--mode wants campaign or sandbox, not " + Quoted(value);
                else
                    o.sandbox = value == "sandbox";
                battleOption = true;
            }
        } else if (name == "--side" || name == "--enemy" || name == "--mission") {
            if (!(error = takeValue())) {
                unsigned n = 0;
                // The cap keeps the cast to int in range; whether such a side or mission exists is
                // not decided here.
                if (!ParseUnsigned(value, n) || n > 100000u)
                    error = std::string(name) + " wants a whole number >= 0, not " + Quoted(value);
                else
                    (name == "--side"    ? o.side
                     : name == "--enemy" ? o.enemy
                                         : o.mission) = static_cast<int>(n);
                battleOption = true;
            }
        } else if (name == "--autoplace") {
            error = flag(o.autoplace);
            battleOption = true;
        } else {
            error = "unknown option " + Quoted(name);
        }
        // The first bad option ends the parse and the partly filled Options is dropped. A repeated
        // valued option is no error: the later value replaces the earlier one.
        if (error) return fail(*error);
    }
    if (o.headless && o.windowed) return fail("--headless and --windowed exclude each other");
    // Both spellings of the scene name are accepted here, though the message and the usage text
    // mention only one.
    if (battleOption && o.scene != "GameScene" && o.scene != "game")
        return fail("--mode, --side, --enemy, --mission and --autoplace need --scene GameScene");
    return OptionsParse{o, {}};
}

// Skips the program name and turns a null entry into an empty string, which the other overload
// refuses as an argument or as a value.
OptionsParse ParseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return ParseOptions(args);
}

// The defaults quoted here for --frames, --seed, --side, --enemy and --mission are not filled in
// by ParseOptions; it leaves those optionals empty, so the code that reads them must apply the
// same numbers.
std::string Usage() {
    return "usage: toyfront [options]\n"
           "       toyfront simulate [options]     one battle without a window (see toyfront simulate "
           "--help)\n"
           "       toyfront replay FILE [options]  watch a recorded battle (see toyfront replay --help)\n"
           "       toyfront balance [options]      campaign win rates over many seeds (see toyfront "
           "balance --help)\n"
           "options:\n"
           "  --headless          run without a window, on the fixed frame clock\n"
           "  --frames N          stop after N frames (headless default 1)\n"
           "  --data-dir DIR      keep settings in DIR instead of the user's data directory\n"
           "  --seed N            seed of the random stream (0 .. 2^64-1; headless default 0)\n"
           "  --lang en|zh        language instead of the device's\n"
           "  --windowed          a window instead of full screen\n"
           "  --size WxH          window size in pixels, e.g. 1280x720\n"
           "  --screenshot FILE   write the last frame to FILE (PNG)\n"
           "  --fps               show the frame rate on screen and log it once a second\n"
           "  --vary-frames       headless: frames of uneven real length, paced onto the fixed step as a\n"
           "                      window paces them (a battle must play the same)\n"
           "  --scene NAME        start in scene NAME instead of the start scene\n"
           "  --mode campaign|sandbox  with --scene GameScene: the kind of battle (default campaign)\n"
           "  --side N            with --scene GameScene: the player's side (default 0)\n"
           "  --enemy N           with --scene GameScene: the enemy side (default 1)\n"
           "  --mission N         with --scene GameScene: the campaign mission (default 0)\n"
           "  --autoplace         with --scene GameScene: both armies placed as a computer army\n"
           "                      would, the battle started once the opening camera move ends\n"
           "  --host KIND         host shell: desktop (built in), pipe (JSON lines on stdin/stdout)\n"
           "                      or pipe:SOCKET (the same over a Unix socket)\n"
           "  --help              show this text\n";
}

}  // namespace toyfront
