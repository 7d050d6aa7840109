/*
 * Runs one battle from command-line options and prints the outcome as text or JSON, or fights a
 * recorded battle again and compares the two results. Parse fills Args, then the content is
 * loaded, since the default opponent depends on its number of sides. A settings store is made
 * current for the fight, saved and detached again before anything is printed. Results go to stdout
 * and problems to stderr. The exit status is 0 for success, 2 for arguments, input or a battle
 * that cannot be used, and 1 for bad content, a failed save or a replay that ends differently.
 */
#include "app/SimulateCommand.h"

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleStats.h"
#include "game/profile/BattleLimits.h"
#include "game/profile/GameContent.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/ReplayFile.h"
#include "game/scenes/ReplayRunner.h"

namespace toyfront {

namespace {

constexpr const char* kUsage =
    "usage: toyfront simulate [--mode campaign|sandbox] [--side N] [--enemy N] [--mission N] [--seed N]\n"
    "                         [--player-army auto|FILE] [--points N] [--data-dir DIR] [--max-seconds S]\n"
    "                         [--content-dir DIR] [--frame-ms N] [--json] [--bench]\n"
    "       toyfront simulate --replay FILE [--content-dir DIR] [--json]\n"
    "--bench prints timings and peak memory and raises the caps to a benchmark ceiling: 5000 units a\n"
    "team, 400000 points.\n";

struct Args {
    SimulationSettings settings;
    // Set by --enemy, so the default opponent is worked out only when none was named.
    bool enemyGiven = false;
    // The word auto is reserved: an army file of that name has to be given as ./auto.
    std::string army = "auto";
    std::string dataDir;
    std::string contentDir;
    std::optional<std::string> points;  // checked once --bench is known: it raises the ceiling
    std::string replay;
    bool json = false;
    bool bench = false;
    bool help = false;
};

// The whole text must be one decimal number within min and max, both included. "12x" fails because
// the parse stops at the x, and a number too large for long long fails through errno. out is left
// alone on failure.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise be
    // taken for this one.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    // strtoull accepts "-1" and wraps it to 18446744073709551615, so text that begins with a sign
    // is refused before it gets there.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan". The finite check is needed for nan above all, since both
    // range comparisons are false for it and would let it through.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0 || v > BattleLimits::kMaxBattleSeconds)
        return false;
    out = v;
    return true;
}

// Returns an empty string when the arguments are good, else the one-line problem.
std::string Parse(int argc, char** argv, Args& a) {
    // The first two entries are the program and the command name, so the options begin at 2.
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i] ? argv[i] : "";
        std::string value;
        bool hasValue = false;
        // Splits "--seed=7" into the name "--seed" and the value "7". Only the first equals sign
        // counts, so "--data-dir=a=b" gives the value "a=b".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Returns the problem as text, or an empty string once the switch is set; "--json=1" is
        // refused.
        auto flag = [&](bool& target) -> std::string {
            if (hasValue) return "option " + name + " takes no value";
            target = true;
            return {};
        };
        // Uses the value after the equals sign if there was one, else consumes the next argument
        // and moves i past it. That argument is taken whatever it looks like: in "--points --json"
        // the text "--json" becomes the value and later fails the number check.
        auto take = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc || !argv[i + 1]) return false;
            value = argv[++i];
            return true;
        };
        if (name == "--json") {
            if (auto e = flag(a.json); !e.empty()) return e;
            continue;
        }
        if (name == "--bench") {
            if (auto e = flag(a.bench); !e.empty()) return e;
            continue;
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a bad option elsewhere on the line is reported in
            // place of the help.
            a.help = true;
            continue;
        }
        const bool known = name == "--mode" || name == "--side" || name == "--enemy" || name == "--mission" ||
                           name == "--seed" || name == "--player-army" || name == "--points" ||
                           name == "--data-dir" || name == "--max-seconds" || name == "--content-dir" ||
                           name == "--frame-ms" || name == "--replay";
        // Checked before a value is taken, so a mistyped option at the end of the line is called
        // unknown and not short of a value.
        if (!known) return "unknown option '" + name + "'";
        if (!take()) return "option " + name + " needs a value";
        long long n = 0;
        if (name == "--mode") {
            if (value == "campaign")
                a.settings.mode = GameType::Deafult;
            else if (value == "sandbox")
                a.settings.mode = GameType::Sandbox;
            else
                return "--mode must be campaign or sandbox, not '" + value + "'";
        } else if (name == "--side") {
            // The content is not loaded yet, so only the range of the index can be checked here.
            if (!ParseInt(value, 0, 9, n))
                return "--side must be a side index from 0 to 9, not '" + value + "'";
            a.settings.side = static_cast<int>(n);
        } else if (name == "--enemy") {
            if (!ParseInt(value, 0, 9, n))
                return "--enemy must be a side index from 0 to 9, not '" + value + "'";
            a.settings.enemy = static_cast<int>(n);
            a.enemyGiven = true;
        } else if (name == "--mission") {
            if (!ParseInt(value, 0, 100000, n)) return "--mission must be a mission id, not '" + value + "'";
            a.settings.mission = static_cast<int>(n);
        } else if (name == "--seed") {
            // The seed is written straight into the settings, as the full unsigned 64-bit range
            // does not fit the signed n used by the other options.
            if (!ParseUnsigned(value, a.settings.seed))
                return "--seed must be a whole number from 0 to 18446744073709551615, not '" + value + "'";
        } else if (name == "--player-army") {
            if (value.empty()) return "--player-army must be auto or a file";
            a.army = value;
        } else if (name == "--points") {
            a.points = value;
        } else if (name == "--data-dir") {
            if (value.empty()) return "--data-dir needs a directory";
            a.dataDir = value;
        } else if (name == "--max-seconds") {
            if (!ParseSeconds(value, a.settings.maxSeconds))
                return "--max-seconds must be a number of game seconds above 0 and at most " +
                       std::to_string(static_cast<int>(BattleLimits::kMaxBattleSeconds)) + ", not '" + value +
                       "'";
        } else if (name == "--frame-ms") {
            if (!ParseInt(value, 1, 100, n)) return "--frame-ms must be from 1 to 100, not '" + value + "'";
            // Whole milliseconds to seconds: 20 becomes 0.02.
            a.settings.frameSeconds = static_cast<float>(n) / 1000.f;

        } else if (name == "--replay") {
            if (value.empty()) return "--replay needs a replay file";
            a.replay = value;
        } else if (name == "--content-dir") {
            if (value.empty()) return "--content-dir needs a directory";
            a.contentDir = value;
        }
    }
    // A benchmark run measures armies far past what a player may field (BattleLimits).
    a.settings.benchmarkCeiling = a.bench;
    if (a.points) {
        // Runs after the loop, so --bench raises the ceiling even when it follows --points on the
        // command line.
        const BattleLimits::Ceiling c = a.bench ? BattleLimits::Benchmark() : BattleLimits::Game();
        long long n = 0;
        if (!ParseInt(*a.points, 1, c.pointsBudget, n))
            return "--points must be from 1 to " + std::to_string(c.pointsBudget) +
                   (a.bench ? " in a benchmark run" : "") + " (larger armies cannot fight in time), not '" +
                   *a.points + "'";
        a.settings.points = static_cast<int>(n);
    }
    return {};
}

// Rounded to `digits` decimals, so that the text does not depend on how a float prints its last
// digits.
double Round(double v, int digits) {
    // Round(2.34567, 2) scales to 234.567, rounds to 235 and returns 2.35. Halves go away from
    // zero.
    const double scale = std::pow(10.0, digits);
    return std::round(v * scale) / scale;
}

// The three counts always appear, zeros included, so a reader of the JSON can rely on the keys.
nlohmann::ordered_json Kinds(int tanks, int planes, int arts) {
    nlohmann::ordered_json k;
    k["tank"] = tanks;
    k["plane"] = planes;
    k["artillery"] = arts;
    return k;
}

// The unit and type rows call a tank "ground", while the team totals from Kinds use the key
// "tank". Programs that read the JSON meet both words, so changing either one changes the output
// format.
const char* KindName(BotType kind) {
    switch (kind) {
        case BotType::Tank:
            return "ground";
        case BotType::Plane:
            return "plane";
        case BotType::Artillery:
            return "artillery";
        // Without a default label a compiler can point out a kind that is not handled; such a
        // value ends up as "none".
        case BotType::None:
            break;
    }
    return "none";
}

// The figures every statistics row carries, a unit's or a unit type's.
template <class Stats>
void AddFigures(nlohmann::ordered_json& row, const Stats& s) {
    // Works on any type that has these field names, which lets UnitRows and TypeRows share it.
    // ordered_json keeps insertion order, so the order of these lines is the order of the keys in
    // the output.
    row["kills"] = s.kills;
    row["damage_dealt"] = Round(s.damageDealt, 2);
    row["damage_taken"] = Round(s.damageTaken, 2);
    row["shots"] = s.shots;
    row["hits"] = s.hits;
    row["distance"] = Round(s.distance, 2);
    row["seconds_alive"] = Round(s.secondsAlive, 3);
}

// One row for each unit, in the order of the vector; no units gives an empty array and not null.
nlohmann::ordered_json UnitRows(const std::vector<UnitStats>& units) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const UnitStats& u : units) {
        nlohmann::ordered_json row;
        row["team"] = u.team;
        row["side"] = u.side;
        row["type"] = u.unitType;
        row["name"] = u.name;
        row["kind"] = KindName(u.kind);
        row["alive"] = u.alive;
        AddFigures(row, u);
        rows.push_back(row);
    }
    return rows;
}

nlohmann::ordered_json TypeRows(const std::vector<UnitTypeStats>& types) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const UnitTypeStats& t : types) {
        nlohmann::ordered_json row;
        row["team"] = t.team;
        row["side"] = t.side;
        row["type"] = t.unitType;
        row["name"] = t.name;
        row["kind"] = KindName(t.kind);
        // A type row counts its units and survivors where a unit row has the single alive flag.
        row["units"] = t.units;
        row["survivors"] = t.survivors;
        AddFigures(row, t);
        rows.push_back(row);
    }
    return rows;
}

long PeakRssKb() {
    rusage u{};
    // -1 stands for a figure that could not be read and is printed as it is.
    if (getrusage(RUSAGE_SELF, &u) != 0) return -1;
    return u.ru_maxrss;  // kilobytes on Linux
}

// Builds the object in the order in which the keys are printed. The timings and memory use are
// added only for --bench, so an ordinary result carries no measurements of the machine it ran on.
std::string ToJson(const Args& a, const SimulationResult& r) {
    nlohmann::ordered_json j;
    j["mode"] = a.settings.mode == GameType::Sandbox ? "sandbox" : "campaign";
    j["side"] = a.settings.side;
    j["enemy"] = a.settings.enemy;
    j["mission"] = a.settings.mission;
    j["seed"] = a.settings.seed;
    // winner is optional: a battle without a decision writes null, so the key is present either
    // way and team 0 cannot be confused with no winner.
    if (r.winner)
        j["winner"] = *r.winner;
    else
        j["winner"] = nullptr;
    j["seconds"] = Round(r.seconds, 3);
    nlohmann::ordered_json teams = nlohmann::ordered_json::array();
    for (std::size_t t = 0; t < r.teams.size(); ++t) {
        const TeamResult& tr = r.teams[t];
        nlohmann::ordered_json team;
        // The team number is its position in the result's list.
        team["team"] = t;
        team["side"] = tr.side;
        team["units_start"] = Kinds(tr.startTanks, tr.startPlanes, tr.startArts);
        team["units_alive"] = Kinds(tr.aliveTanks, tr.alivePlanes, tr.aliveArts);
        team["shots"] = tr.shots;
        team["hits"] = tr.hits;
        team["damage"] = Round(tr.damage, 2);
        teams.push_back(team);
    }
    j["teams"] = teams;
    j["reward"] = r.reward;
    j["exp"] = r.exp;
    nlohmann::ordered_json profile;
    profile["coins"] = r.coins;
    profile["level"] = r.level;
    profile["experience"] = r.experience;
    profile["wins"] = r.wins;
    profile["losses"] = r.losses;
    j["profile"] = profile;
    // The totals for each type are derived from the same unit rows that are written below them.
    j["unit_types"] = TypeRows(BattleStats::ByType(r.unitStats));
    j["unit_stats"] = UnitRows(r.unitStats);
    if (a.bench) {
        j["units"] = r.units;
        j["frames"] = r.frames;
        j["wall_seconds"] = Round(r.wallSeconds, 4);
        j["setup_seconds"] = Round(r.setupSeconds, 4);
        // Game seconds fought per second of wall time: 120 simulated seconds in 4 seconds give 30.
        // A run with no measured time gives 0 instead of a division by zero.
        j["realtime_factor"] = r.wallSeconds > 0 ? Round(r.simulatedSeconds / r.wallSeconds, 2) : 0.0;
        j["cpu_seconds"] = Round(r.cpuSeconds, 4);
        j["realtime_factor_cpu"] = r.cpuSeconds > 0 ? Round(r.simulatedSeconds / r.cpuSeconds, 2) : 0.0;
        j["peak_rss_kb"] = PeakRssKb();
    }
    // dump without an indent puts the whole object on one line, so each run prints a single line
    // of JSON.
    return j.dump();
}

void PrintText(const Args& a, const SimulationResult& r) {
    // The seed is cast because the type behind a 64-bit integer differs between platforms, while
    // %llu expects exactly unsigned long long.
    std::printf("%s battle, side %d against side %d, mission %d, seed %llu\n",
                a.settings.mode == GameType::Sandbox ? "sandbox" : "campaign", a.settings.side,
                a.settings.enemy, a.settings.mission, static_cast<unsigned long long>(a.settings.seed));
    if (r.winner)
        std::printf("team %d won after %.2f game seconds\n", *r.winner, r.seconds);
    else
        std::printf("no decision after %.2f game seconds\n", r.seconds);
    for (std::size_t t = 0; t < r.teams.size(); ++t) {
        const TeamResult& tr = r.teams[t];
        // Each pair is units left over units at the start: "3/5 ground" means that three of five
        // survived. The arguments must keep that order, alive before start.
        std::printf(
            "team %zu (side %d): %d/%d ground, %d/%d planes, %d/%d artillery left; %d shots, %d hits, %.1f "
            "damage\n",
            t, tr.side, tr.aliveTanks, tr.startTanks, tr.alivePlanes, tr.startPlanes, tr.aliveArts,
            tr.startArts, tr.shots, tr.hits, tr.damage);
    }
    std::printf(
        "reward %d coins, %d experience; profile: %d coins, level %d, %d experience, %d wins, %d losses\n",
        r.reward, r.exp, r.coins, r.level, r.experience, r.wins, r.losses);
    // The same measurements as in the JSON, with the same guard against dividing by zero.
    if (a.bench)
        std::printf(
            "%d units, %lld frames, %.3f s wall (%.3f s set-up), %.1fx real time, %.3f s processor time "
            "(%.1fx), peak RSS %ld KB\n",
            r.units, r.frames, r.wallSeconds, r.setupSeconds,
            r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0, r.cpuSeconds,
            r.cpuSeconds > 0 ? r.simulatedSeconds / r.cpuSeconds : 0.0, PeakRssKb());
}

// Fights a recorded battle again and prints the result it comes to, in the recorded form; a
// result other than the recorded one is said and fails the run.
int RunReplay(const Args& a) {
    ReplayFile file;
    std::string error;
    // Check runs only on a file that could be read, and either step leaves its reason in error for
    // the message below.
    if (!ReplayFile::ReadFile(a.replay, file, error) || !ReplayRunner::Check(file, error)) {
        std::fprintf(stderr, "toyfront simulate: --replay %s\n", error.c_str());
        return 2;
    }
    // Declared outside the block because it is compared and printed after the runner and the
    // runtime are gone.
    std::string result;
    {
        // Locals are destroyed in reverse order, so the runtime goes first while the runner still
        // exists. Swapping the two declarations would reverse that.
        ReplayRunner runner;
        engine::Runtime rt;
        if (!runner.Load(file, error)) {
            std::fprintf(stderr, "toyfront simulate: --replay %s: %s\n", a.replay.c_str(), error.c_str());
            return 2;
        }
        // Goes straight to the last step of the recording; the result is read only after that.
        runner.StepTo(rt, runner.lastStep(), false);
        result = runner.result();
        rt.NotifyApplicationQuit();
    }
    // An empty result means no decision. It is printed as null in JSON mode so that the output
    // still parses.
    if (a.json)
        std::printf("%s\n", result.empty() ? "null" : result.c_str());
    else
        std::printf("replay of %s: %s\n", a.replay.c_str(), result.empty() ? "no decision" : result.c_str());
    // Flushed before the mismatch message, so the two keep their order when stdout and stderr
    // share one destination.
    std::fflush(stdout);
    // An exact text comparison: a difference of one character in the recorded form counts as
    // another result. Two empty results match, so a recorded battle without a decision can be
    // replayed with success.
    if (result != file.result) {
        std::fprintf(stderr,
                     "toyfront simulate: --replay %s: the battle came to another result than recorded: %s\n",
                     a.replay.c_str(), file.result.empty() ? "none" : file.result.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The order of the steps matters: arguments, help, content, replay or battle settings, store,
// fight, save, output. Each failure prints one message and returns before the next step starts.
int RunSimulateCommand(int argc, char** argv) {
    Args a;
    if (const std::string problem = Parse(argc, argv, a); !problem.empty()) {
        std::fprintf(stderr, "toyfront simulate: %s\n", problem.c_str());
        return 2;
    }
    // Answered before any content is loaded, so the help works without a content directory.
    if (a.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Diagnostic lines stay on stderr and only from warnings up, so the result is all of stdout.
    const engine::LogLevel oldLevel = engine::Log::level();
    // Every return from here on has to put the old level back, as the level belongs to the whole
    // process.
    engine::Log::setLevel(engine::LogLevel::Warning);

    std::string error;
    if (!GameSetup::LoadContent(GameContent::FindDirectory(a.contentDir), error)) {
        std::fprintf(stderr, "toyfront simulate: bad content: %s\n", error.c_str());
        engine::Log::setLevel(oldLevel);
        return 1;
    }
    // A replay takes its battle from the file and returns here, before the army, the profile and
    // the store are set up. Options such as --side or --data-dir have no effect on it.
    if (!a.replay.empty()) {
        const int status = RunReplay(a);
        engine::Log::setLevel(oldLevel);
        return status;
    }
    const int sides = static_cast<int>(GameSetup::content().sides.size());
    // The default opponent is the next side, wrapping at the end: with 4 sides, side 0 meets side
    // 1 and side 3 meets side 0. Content without sides would make the modulo divide by zero, hence
    // the check.
    if (!a.enemyGiven) a.settings.enemy = sides > 0 ? (a.settings.side + 1) % sides : 0;
    if (a.army != "auto") {
        std::vector<PlacedUnit> army;
        // The army file is held to the same ceiling as --points, so --bench raises both.
        if (!BattleSimulator::ReadArmyFile(a.army, army, error,
                                           a.bench ? BattleLimits::Benchmark() : BattleLimits::Game())) {
            std::fprintf(stderr, "toyfront simulate: --player-army: %s\n", error.c_str());
            engine::Log::setLevel(oldLevel);
            return 2;
        }
        a.settings.army = std::move(army);
    }

    // Without --data-dir the battle runs on a fresh profile in memory: simulating never touches
    // the player's own save.
    std::unique_ptr<engine::SettingsStore> store;
    if (a.dataDir.empty()) {
        store = engine::SettingsStore::InMemory();
    } else {
        std::error_code ec;
        // Passing ec keeps a failure from throwing; whether the profile can be used is decided by
        // the check on the opened store.
        std::filesystem::create_directories(a.dataDir, ec);
        // Runs on one profile take turns: each waits for the one before to save its result.
        engine::SettingsStore::OpenOptions storeOptions;
        storeOptions.lockWait = std::chrono::minutes(30);
        storeOptions.looksWhole = PlayerData::LooksWhole;
        store = engine::SettingsStore::OpenFile(a.dataDir, storeOptions);
        // Refused before the fight, so no time is spent on a battle whose result could not be
        // kept.
        if (store->isReadOnly()) {
            std::fprintf(stderr, "toyfront simulate: --data-dir: %s\n", store->readOnlyReason().c_str());
            engine::Settings::Use(nullptr);
            engine::Log::setLevel(oldLevel);
            return 2;
        }
    }
    // Use gets a plain pointer while the unique_ptr stays the owner, so the store must be detached
    // before this function returns.
    engine::Settings::Use(store.get());

    SimulationResult result;
    const bool ok = BattleSimulator::Run(a.settings, result, error);
    // The battle saved its result as it ended; a disk that took no writes is said, not hidden.
    const bool saved = store->Save();
    engine::Settings::Use(nullptr);
    engine::Log::setLevel(oldLevel);
    if (!ok) {
        std::fprintf(stderr, "toyfront simulate: %s\n", error.c_str());
        return 2;
    }
    // Returns without printing the result, so a result on stdout means that the save succeeded.
    if (!saved) {
        std::fprintf(stderr, "toyfront simulate: the result could not be saved to %s\n", a.dataDir.c_str());
        return 1;
    }
    if (a.json)
        std::printf("%s\n", ToJson(a, result).c_str());
    else
        PrintText(a, result);
    // Pushes the buffered result out before the success status is returned.
    std::fflush(stdout);
    return 0;
}

}  // namespace toyfront
