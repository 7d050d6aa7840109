/*
 * Turns a recorded battle into JSON text and back, in memory or through a file. Write lays the
 * fields out in a fixed order; Read checks size and nesting, parses, and then takes the fields one
 * by one with a type and range check. The helpers throw Bad at the first problem, and Read catches
 * it and hands back a one-line message. Read demands the fields Write puts out and refuses others
 * outside "result", so a new field must be added to both and to the key list. Command names go
 * through KindName in both directions.
 */
#include "game/scenes/ReplayFile.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace toyfront {

namespace {

using Json = nlohmann::ordered_json;

// A failure of one field: Read turns it into its one-line error.
struct Bad {
    // The complete message, with the field's path in front and already made printable.
    std::string what;
};

// Keys and values quoted from the file may hold control characters (a "\n" escape in a key);
// the error stays one printable line.
std::string OneLine(std::string text) {
    // The cast matters where char is signed: the bytes of UTF-8 text would be negative, count as
    // below 0x20 and turn into question marks.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
    return text;
}

// Never returns, so callers go on after a failed check without an else branch. A message reads
// like "$.clocks.time: is out of range".
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw Bad{OneLine(path + ": " + problem)};
}

// The parser recurses per level; outside text that nests deeper than any replay is refused
// before it is parsed.
bool NestsTooDeep(std::string_view text, int limit) {
    // Counts open brackets outside quoted strings. With a limit of 16, sixteen levels pass and the
    // seventeenth opening bracket is refused. Whether the brackets match is left to the parser.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, while a quote after an escaped backslash does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The result refers into the parsed document and must not outlive it. Absence is an error even
// where null is allowed, as for "result".
const Json& Field(const Json& obj, const std::string& path, const char* name) {
    const auto it = obj.find(name);
    if (it == obj.end()) Fail(path, std::string("is missing \"") + name + "\"");
    return *it;
}

// Both bounds are inclusive. A number written with a fraction, even 1.0, is not an integer to the
// parser and is refused.
long long Integer(const Json& obj, const std::string& path, const char* name, long long min, long long max) {
    const Json& v = Field(obj, path, name);
    const std::string at = path + "." + name;
    long long n = 0;
    if (v.is_number_integer()) {
        // Has to come before the conversion: 18446744073709551615 would turn into -1 and pass
        // where -1 is allowed, as for "time_of_day". The cast of max requires that it is not
        // negative.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            Fail(at, "is out of range");
        n = v.get<long long>();
    } else {
        Fail(at, "must be a whole number");
    }
    if (n < min || n > max) Fail(at, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

// Accepts whole numbers as well, so a clock written as 0 is read like 0.0.
double Number(const Json& obj, const std::string& path, const char* name, double min, double max) {
    const Json& v = Field(obj, path, name);
    const std::string at = path + "." + name;
    if (!v.is_number()) Fail(at, "must be a number");
    const double d = v.get<double>();
    // NaN would slip through the two comparisons, since both are false for it, hence the separate
    // finite test.
    if (!std::isfinite(d) || d < min || d > max) Fail(at, "is out of range");
    return d;
}

bool Boolean(const Json& obj, const std::string& path, const char* name) {
    const Json& v = Field(obj, path, name);
    if (!v.is_boolean()) Fail(path + "." + name, "must be true or false");
    return v.get<bool>();
}

std::string Text(const Json& obj, const std::string& path, const char* name) {
    const Json& v = Field(obj, path, name);
    if (!v.is_string()) Fail(path + "." + name, "must be a string");
    std::string s = v.get<std::string>();
    // The limit counts bytes, not characters, so Chinese text reaches it sooner than its length
    // suggests.
    if (s.size() > ReplayFile::kMaxStringBytes) Fail(path + "." + name, "is too long");
    return s;
}

// Finds surplus keys only; missing ones show up when Field looks for them. The quoted key is cut
// to 40 bytes to keep the message short.
void OnlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> keys) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(path, "has an unknown field \"" + it.key().substr(0, 40) + "\"");
    }
}

// Compares with the names KindName gives, so reading and writing share one spelling. A new kind
// must also join this list, or files that use it can be written but not read back. Without a
// match, kind is left as it was.
bool KindFromName(const std::string& name, ReplayCommandKind& kind) {
    for (ReplayCommandKind k :
         {ReplayCommandKind::Place, ReplayCommandKind::Remove, ReplayCommandKind::AutoPlace,
          ReplayCommandKind::Start, ReplayCommandKind::SandboxStep, ReplayCommandKind::TimeScale})
        if (name == ReplayFile::KindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// Held as a double so that a value can be compared before it is narrowed to float.
constexpr double kFloatMax = std::numeric_limits<float>::max();
constexpr double kMaxClock = 1e12;  // seconds

}  // namespace

// These words are part of the file format: changing one makes existing replays unreadable. The
// question mark covers values outside the enum and is not a name Read accepts.
const char* ReplayFile::KindName(ReplayCommandKind kind) {
    switch (kind) {
        case ReplayCommandKind::Place:
            return "place";
        case ReplayCommandKind::Remove:
            return "remove";
        case ReplayCommandKind::AutoPlace:
            return "auto_place";
        case ReplayCommandKind::Start:
            return "start";
        case ReplayCommandKind::SandboxStep:
            return "sandbox_step";
        case ReplayCommandKind::TimeScale:
            return "time_scale";
    }
    return "?";
}

std::string ReplayFile::Write() const {
    // The ordered variant keeps keys in the order they are assigned, so the statements below set
    // the order in the file.
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["version"] = version;
    j["content"] = content;
    // As text: a 64-bit seed does not survive readers that hold numbers as doubles.
    j["seed"] = std::to_string(seed);
    j["random"] = random;
    j["mode"] = sandbox ? "sandbox" : "campaign";
    j["side"] = side;
    j["enemy"] = enemy;
    j["mission"] = mission;
    j["location"] = location;
    j["battlefield"] = battlefield;
    j["time_of_day"] = timeOfDay;
    j["computer_places_army"] = computerPlacesArmy;
    j["step_ms"] = stepMs;
    nlohmann::ordered_json clocks;
    clocks["time"] = time;
    clocks["unscaled_time"] = unscaledTime;
    clocks["fixed_time"] = fixedTime;
    clocks["fixed_accumulator"] = fixedAccumulator;
    clocks["frame"] = frame;
    j["clocks"] = clocks;
    // Made an array explicitly: with no entries a plain value would be written as null, which Read
    // refuses because it wants a list.
    nlohmann::ordered_json prof = nlohmann::ordered_json::array();
    for (const ReplayProfileValue& v : profile) {
        nlohmann::ordered_json e;
        e["key"] = v.key;
        // Adds exactly one value next to "key", which gives the two fields Read insists on.
        switch (v.type) {
            case ReplayProfileValue::Type::Int:
                e["int"] = v.intValue;
                break;
            case ReplayProfileValue::Type::Float:
                e["float"] = v.floatValue;
                break;
            case ReplayProfileValue::Type::String:
                e["string"] = v.stringValue;
                break;
        }
        prof.push_back(e);
    }
    j["profile"] = prof;
    nlohmann::ordered_json cmds = nlohmann::ordered_json::array();
    for (const ReplayCommand& c : commands) {
        nlohmann::ordered_json e;
        e["step"] = c.step;
        e["do"] = KindName(c.kind);
        // Writes for each kind just the fields that its key list in Read allows.
        switch (c.kind) {
            case ReplayCommandKind::Place:
                e["team"] = c.team;
                e["unit"] = c.unit;
                e["at"] = {c.position[0], c.position[1], c.position[2]};
                break;
            case ReplayCommandKind::Remove:
                e["placed"] = c.placed;
                break;
            case ReplayCommandKind::AutoPlace:
                e["team"] = c.team;
                // For this kind the unit member carries a side number, and the file calls it
                // "side".
                e["side"] = c.unit;
                break;
            case ReplayCommandKind::TimeScale:
                e["value"] = c.value;
                break;
            case ReplayCommandKind::Start:
            case ReplayCommandKind::SandboxStep:
                break;
        }
        cmds.push_back(e);
    }
    j["commands"] = cmds;
    j["end_step"] = endStep;
    // The result is kept as JSON text. Parsing it here embeds it as an object rather than a quoted
    // string, so it must be valid JSON or parse throws. Empty text becomes null, and Read turns
    // null back into empty text.
    if (result.empty()) {
        j["result"] = nullptr;
    } else {
        j["result"] = nlohmann::ordered_json::parse(result);
    }
    return j.dump(1) + "\n";
}

// Use out only when this returns true: it is reset first and filled as the checks go on, so a
// failure can leave it half filled. On success error is not touched.
bool ReplayFile::Read(std::string_view text, ReplayFile& out, std::string& error) {
    out = ReplayFile{};
    if (text.size() > kMaxBytes) {
        // The shift by 20 turns bytes into whole megabytes.
        error = "is larger than a replay can be (" + std::to_string(kMaxBytes >> 20) + " MB)";
        return false;
    }
    // A command's position list is the fourth level (root, list, command, list). The rest of the
    // 16 is room for the result object, whose inner shape is not checked.
    if (NestsTooDeep(text, 16)) {
        error = "nests deeper than a replay does; not a replay file";
        return false;
    }
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = OneLine("is not JSON (" + std::string(e.what()).substr(0, 160) + ")");
        return false;
    }
    // From here on, errors name the field by its path, starting with "$" for the whole document.
    try {
        const std::string root = "$";
        if (!j.is_object()) Fail(root, "must be an object");
        if (Text(j, root, "format") != kFormat) Fail("$.format", std::string("must be \"") + kFormat + "\"");
        // The range is wider than the one version accepted, so that the message below can name the
        // version found.
        const long long version = Integer(j, root, "version", 0, 1000000);
        if (version != kVersion)
            Fail("$.version", "is " + std::to_string(version) + "; this game plays replays of version " +
                                  std::to_string(kVersion) + " only");
        // Comes after the format and version checks, so a replay of another version is told about
        // its version and not about a field unknown here.
        OnlyKeys(j, root,
                 {"format", "version", "content", "seed", "random", "mode", "side", "enemy", "mission",
                  "location", "battlefield", "time_of_day", "computer_places_army", "step_ms", "clocks",
                  "profile", "commands", "end_step", "result"});
        out.version = static_cast<int>(version);
        out.content = Text(j, root, "content");
        const std::string seed = Text(j, root, "seed");
        // Digits only, because strtoull would also take leading spaces and a sign, and turn "-1"
        // into the largest value. Twenty digits are enough for 2^64 - 1.
        if (seed.empty() || seed.size() > 20 || seed.find_first_not_of("0123456789") != std::string::npos)
            Fail("$.seed", "must be a whole number written as text");
        // strtoull sets errno on overflow but does not clear it on success. A value such as
        // 99999999999999999999 has 20 digits and still does not fit.
        errno = 0;
        char* end = nullptr;
        const unsigned long long s = std::strtoull(seed.c_str(), &end, 10);
        if (errno != 0 || *end != '\0') Fail("$.seed", "is out of range");
        out.seed = s;
        const Json& random = Field(j, root, "random");
        if (!random.is_array() || random.size() != out.random.size())
            Fail("$.random", "must be a list of 8 numbers");
        bool anySet = false;
        for (std::size_t k = 0; k < out.random.size(); ++k) {
            // The unsigned test refuses negative numbers and fractions; the limit makes the cast
            // to 32 bits lossless.
            if (!random[k].is_number_unsigned() || random[k].get<std::uint64_t>() > 0xFFFFFFFFull)
                Fail("$.random", "must be 8 whole numbers from 0 to 4294967295");
            out.random[k] = static_cast<std::uint32_t>(random[k].get<std::uint64_t>());
            anySet = anySet || out.random[k] != 0;
        }
        if (!anySet) Fail("$.random", "cannot be all zeros (a stream that never moves)");
        const std::string mode = Text(j, root, "mode");
        if (mode != "campaign" && mode != "sandbox") Fail("$.mode", "must be \"campaign\" or \"sandbox\"");
        out.sandbox = mode == "sandbox";
        out.side = static_cast<int>(Integer(j, root, "side", 0, 9));
        out.enemy = static_cast<int>(Integer(j, root, "enemy", 0, 9));
        out.mission = static_cast<int>(Integer(j, root, "mission", 0, 100000));
        out.location = static_cast<int>(Integer(j, root, "location", 0, 1000));
        out.battlefield = static_cast<int>(Integer(j, root, "battlefield", 0, 1000));
        // The one field in this group that may be -1.
        out.timeOfDay = static_cast<int>(Integer(j, root, "time_of_day", -1, 1000));
        out.computerPlacesArmy = Boolean(j, root, "computer_places_army");
        out.stepMs = static_cast<int>(Integer(j, root, "step_ms", 1, 100));

        const Json& clocks = Field(j, root, "clocks");
        if (!clocks.is_object()) Fail("$.clocks", "must be an object");
        OnlyKeys(clocks, "$.clocks", {"time", "unscaled_time", "fixed_time", "fixed_accumulator", "frame"});
        out.time = Number(clocks, "$.clocks", "time", 0, kMaxClock);
        out.unscaledTime = Number(clocks, "$.clocks", "unscaled_time", 0, kMaxClock);
        out.fixedTime = Number(clocks, "$.clocks", "fixed_time", 0, kMaxClock);
        out.fixedAccumulator = Number(clocks, "$.clocks", "fixed_accumulator", 0, 1);
        out.frame = Integer(clocks, "$.clocks", "frame", 0, 1LL << 50);

        const Json& prof = Field(j, root, "profile");
        if (!prof.is_array()) Fail("$.profile", "must be a list");
        if (prof.size() > kMaxProfileValues) Fail("$.profile", "has more entries than a profile holds");
        for (std::size_t i = 0; i < prof.size(); ++i) {
            const std::string at = "$.profile[" + std::to_string(i) + "]";
            const Json& e = prof[i];
            // Two fields mean the key and a single value, so an entry with both "int" and "float"
            // is refused here.
            if (!e.is_object() || e.size() != 2)
                Fail(at, "must be {\"key\": ..., and one of int, float, string}");
            ReplayProfileValue v;
            v.key = Text(e, at, "key");
            if (e.contains("int")) {
                v.type = ReplayProfileValue::Type::Int;
                // The range passed is that of int, so the cast cannot change the value.
                v.intValue = static_cast<int>(
                    Integer(e, at, "int", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            } else if (e.contains("float")) {
                v.type = ReplayProfileValue::Type::Float;
                v.floatValue = static_cast<float>(Number(e, at, "float", -kFloatMax, kFloatMax));
            } else if (e.contains("string")) {
                v.type = ReplayProfileValue::Type::String;
                v.stringValue = Text(e, at, "string");
            } else {
                Fail(at, "must hold one of int, float, string");
            }
            out.profile.push_back(std::move(v));
        }

        const Json& cmds = Field(j, root, "commands");
        if (!cmds.is_array()) Fail("$.commands", "must be a list");
        if (cmds.size() > kMaxCommands) Fail("$.commands", "has more commands than a battle can take");
        // Steps may repeat but not go back: 5, 5, 8 is accepted, 5, 4 is not. Steps start at 1, so
        // the first command passes the comparison with 0.
        long long lastStep = 0;
        for (std::size_t i = 0; i < cmds.size(); ++i) {
            const std::string at = "$.commands[" + std::to_string(i) + "]";
            const Json& e = cmds[i];
            if (!e.is_object()) Fail(at, "must be an object");
            ReplayCommand c;
            c.step = Integer(e, at, "step", 1, kMaxSteps);
            if (c.step < lastStep) Fail(at + ".step", "comes before the command above it");
            lastStep = c.step;
            const std::string kind = Text(e, at, "do");
            if (!KindFromName(kind, c.kind))
                Fail(at + ".do", "is not a command (\"" + kind.substr(0, 40) + "\")");
            // The kind decides which keys are allowed, so a "value" on a "place" command is an
            // error rather than being ignored.
            switch (c.kind) {
                case ReplayCommandKind::Place: {
                    OnlyKeys(e, at, {"step", "do", "team", "unit", "at"});
                    c.team = static_cast<int>(Integer(e, at, "team", 0, 1));
                    c.unit = static_cast<int>(Integer(e, at, "unit", 0, 1000));
                    const Json& p = Field(e, at, "at");
                    if (!p.is_array() || p.size() != 3) Fail(at + ".at", "must be [x, y, z]");
                    for (std::size_t k = 0; k < 3; ++k) {
                        if (!p[k].is_number()) Fail(at + ".at", "must be three numbers");
                        const double d = p[k].get<double>();
                        // The same limit of 100000 either way applies to all three coordinates.
                        if (!std::isfinite(d) || std::fabs(d) > 100000.0)
                            Fail(at + ".at", "is off the battlefield");
                        c.position[k] = static_cast<float>(d);
                    }
                    break;
                }
                case ReplayCommandKind::Remove:
                    OnlyKeys(e, at, {"step", "do", "placed"});
                    // Only the range is checked; whether the number fits the placements made
                    // before this command is not tested here.
                    c.placed =
                        static_cast<int>(Integer(e, at, "placed", 0, static_cast<long long>(kMaxCommands)));
                    break;
                case ReplayCommandKind::AutoPlace:
                    OnlyKeys(e, at, {"step", "do", "team", "side"});
                    c.team = static_cast<int>(Integer(e, at, "team", 0, 1));
                    // Stored in the unit member, the counterpart of what Write does for this kind.
                    c.unit = static_cast<int>(Integer(e, at, "side", 0, 9));
                    break;
                case ReplayCommandKind::TimeScale:
                    OnlyKeys(e, at, {"step", "do", "value"});
                    c.value = static_cast<float>(Number(e, at, "value", 0, 100));
                    break;
                case ReplayCommandKind::Start:
                case ReplayCommandKind::SandboxStep:
                    OnlyKeys(e, at, {"step", "do"});
                    break;
            }
            out.commands.push_back(c);
        }
        out.endStep = Integer(j, root, "end_step", 0, kMaxSteps);
        // The end may fall on the last command's step. With no commands lastStep is 0, and an end
        // step of 0 is accepted.
        if (lastStep > out.endStep) Fail("$.end_step", "comes before the last command");
        const Json& result = Field(j, root, "result");
        if (!result.is_null()) {
            if (!result.is_object()) Fail("$.result", "must be an object or null");
            // Kept as compact text, so its spacing can differ from the file's. Write parses it
            // again.
            out.result = result.dump();
        }
    } catch (const Bad& b) {
        error = b.what;
        // Library exceptions raised while the fields are taken are caught separately below, and
        // their text still has to be made one line.
        return false;
    } catch (const Json::exception& e) {
        error = OneLine("is not a replay (" + std::string(e.what()).substr(0, 160) + ")");
        return false;
    }
    return true;
}

// Asks for the size first, so an oversized file is refused without being loaded. Read tests the
// size again because it can be called with text directly. Errors here start with the file's path.
bool ReplayFile::ReadFile(const std::string& path, ReplayFile& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > kMaxBytes) {
        error = path + ": is larger than a replay can be (" + std::to_string(kMaxBytes >> 20) + " MB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Read(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Writes the whole text to a temporary file and then renames it over the target, so a failed write
// leaves an existing replay as it was. The temporary name extends the target's own path, which
// keeps both in one directory for the rename, and the process id keeps two processes apart.
bool ReplayFile::WriteFile(const std::string& path, std::string& error) const {
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string text = Write();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes out buffered bytes so that a full disk shows in the stream's state. A file that
        // could not be opened is caught by the same test.
        out.flush();
        if (!out) {
            error = temp + ": cannot be written";
            // A separate code that is not looked at: a failed clean-up does not replace the error
            // already reported.
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The block above has ended, so the stream is closed before the file is renamed.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is taken before the clean-up, because remove overwrites the same error code.
        error = path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace toyfront
