/*
 * Measures how often a modelled player wins each campaign mission and compares that with a falling
 * goal line. RunBalanceCommand parses the options, loads the content and lays out a flat list of
 * battles with a matching list of players, before RunAll forks, so the children inherit both. Each
 * worker fights its share and sends results back through a pipe; the parent folds them into one
 * row a mission, writes the CSV and has DrawChart make a picture for each side. The index into the
 * battle list ties the stages together, so the list must not be reordered or resized once the
 * workers start.
 */
#include "app/BalanceCommand.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PipeIo.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/profile/BattleLimits.h"
#include "game/profile/GameContent.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/CampaignPlayerModel.h"
#include "game/scenes/GameSetup.h"

namespace toyfront {

namespace {

// Printed on stdout for --help; a bad option gets a single line on stderr instead.
constexpr const char* kUsage =
    "usage: toyfront balance [--side N] [--seeds N] [--jobs N] [--out DIR] [--missions N] [--step K]\n"
    "                        [--points N] [--frame-ms N] [--content-dir DIR]\n"
    "Fights every campaign mission of each side (or of --side N) over seeds 0 .. N-1 with the\n"
    "modelled player and writes DIR/balance.csv and DIR/balance-side-<side>.png.\n";

// The curve the campaign is tuned to: the modelled player wins about 90 % of the first mission
// and about 50 % of the last, falling evenly in between.
constexpr double kFirstWinRate = 90.0, kLastWinRate = 50.0;

// An empty optional means the option was not given: all sides, the full campaign, the content's
// own budget. The 0 in jobs can only be the default, because Parse accepts 1 to 256 there.
struct Args {
    std::optional<int> side;
    int seeds = 20;
    int jobs = 0;  // 0: one per core
    std::string out = "balance";
    std::optional<int> missions;  // only the first N missions of each side
    int step = 1;                 // every K-th mission (and the last) for a quick look
    std::optional<int> points;    // both armies' budget instead of the content's
    // Handed to the simulator in seconds, so 20 becomes 0.02.
    int frameMs = 20;
    std::string contentDir;
    bool help = false;
};

// Accepts the text only if strtoll consumes all of it and the number lies within min and max, both
// included. "12x" fails because end stops at the x. On failure out keeps its old value.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a leftover value would
    // make a good number look bad.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Returns an empty string on success, otherwise the message to show. Reading starts at 2 because
// argv[1] is the command's own name. A repeated option overwrites the earlier one, and a failure
// can leave the struct partly filled.
std::string Parse(int argc, char** argv, Args& a) {
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i] ? argv[i] : "";
        std::string value;
        bool hasValue = false;
        // Splits at the first equals sign, so "--seeds=50" gives "--seeds" and "50", and
        // "--out=a=b" keeps "a=b" as its value. Only names that start with two dashes are split.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on after --help, so a bad option later on the line is still reported,
            // and the usage is not printed.
            a.help = true;
            continue;
        }
        const bool known = name == "--side" || name == "--seeds" || name == "--jobs" || name == "--out" ||
                           name == "--missions" || name == "--step" || name == "--points" ||
                           name == "--frame-ms" || name == "--content-dir";
        // Checked before a value is fetched, so a misspelt option at the end of the line is called
        // unknown rather than short of a value.
        if (!known) return "unknown option '" + name + "'";
        if (!hasValue) {
            if (i + 1 >= argc || !argv[i + 1]) return "option " + name + " needs a value";
            // The next argument is taken even if it begins with a dash. That way "--side -1"
            // reaches the range check and gets its specific message.
            value = argv[++i];
        }
        long long n = 0;
        if (name == "--side") {
            // A first bound only. The real number of sides is known once the content is loaded,
            // and RunBalanceCommand checks against it then.
            if (!ParseInt(value, 0, 9, n))
                return "--side must be a side index from 0 to 9, not '" + value + "'";
            a.side = static_cast<int>(n);
        } else if (name == "--seeds") {
            if (!ParseInt(value, 1, 10000, n)) return "--seeds must be from 1 to 10000, not '" + value + "'";
            a.seeds = static_cast<int>(n);
        } else if (name == "--jobs") {
            if (!ParseInt(value, 1, 256, n)) return "--jobs must be from 1 to 256, not '" + value + "'";
            a.jobs = static_cast<int>(n);
        } else if (name == "--out") {
            if (value.empty()) return "--out needs a directory";
            a.out = value;
        } else if (name == "--missions") {
            if (!ParseInt(value, 1, 100000, n))
                return "--missions must be a number of missions from 1 on, not '" + value + "'";
            a.missions = static_cast<int>(n);
        } else if (name == "--step") {
            if (!ParseInt(value, 1, 100000, n)) return "--step must be from 1 on, not '" + value + "'";
            a.step = static_cast<int>(n);
        } else if (name == "--points") {
            if (!ParseInt(value, 1, BattleLimits::kMaxPointsBudget, n))
                return "--points must be from 1 to " + std::to_string(BattleLimits::kMaxPointsBudget) +
                       ", not '" + value + "'";
            a.points = static_cast<int>(n);
        } else if (name == "--frame-ms") {
            if (!ParseInt(value, 1, 100, n)) return "--frame-ms must be from 1 to 100, not '" + value + "'";
            a.frameMs = static_cast<int>(n);
        } else if (name == "--content-dir") {
            if (value.empty()) return "--content-dir needs a directory";
            a.contentDir = value;
        }
    }
    return {};
}

// One battle of the run, and what came of it.
struct Battle {
    // These four are set before the fork and are the battle's input. The winner and seconds below
    // are filled in by the parent when the report arrives.
    int side = 0, enemy = 0, mission = 0, seed = 0;
    int winner = -1;  // team id; -1 undecided
    double seconds = 0.0;
};

// What a worker sends back for one battle.
struct Report {
    // Position in the battles vector, which tells the parent where the result belongs. The struct
    // crosses the pipe as raw bytes between two forks of one program, so its layout matches at
    // both ends; it must stay free of pointers, strings and other owning members.
    int index;
    int winner;
    double seconds;
};

// The worker's whole life: the battles index ≡ worker (mod workers), each on a fresh profile in
// memory, each reported as it ends. Runs in a child process, so the battle's shared instances
// (the random stream, the profile store, the scene) are its own.
[[noreturn]] void RunWorker(const std::vector<Battle>& battles, const std::vector<ModelledPlayer>& players,
                            int worker, int workers, float frameSeconds, std::optional<int> points, int fd) {
    // Affects the child alone, since the parent has its own copy of the level after the fork.
    engine::Log::setLevel(engine::LogLevel::Error);
    int status = 0;
    // Striding deals the battles out like cards: of 4 workers, number 1 takes 1, 5, 9 and so on.
    // The seeds of one mission are neighbours in the list, so long and short missions are spread
    // evenly over the workers.
    for (std::size_t i = static_cast<std::size_t>(worker); i < battles.size();
         i += static_cast<std::size_t>(workers)) {
        const Battle& b = battles[i];
        SimulationSettings s;
        s.mode = GameType::Deafult;
        s.side = b.side;
        s.enemy = b.enemy;
        s.mission = b.mission;
        s.seed = static_cast<std::uint64_t>(b.seed);
        s.frameSeconds = frameSeconds;
        // The players vector runs parallel to battles, so the same index gives the upgrades for
        // this battle.
        s.playerUpgrades = players[i].upgrades;
        s.points = points;
        std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
        // The global settings borrow this store; the unique_ptr still owns it. It must be taken
        // out again after the run, before the end of this pass destroys it, or the global would
        // point at freed memory.
        engine::Settings::Use(store.get());
        SimulationResult r;
        std::string error;
        const bool ok = BattleSimulator::Run(s, r, error);
        engine::Settings::Use(nullptr);
        if (!ok) {
            // The reason goes straight to the stderr shared with the parent, because the pipe
            // carries only reports. The first failure ends this worker's whole share, and the
            // parent learns of it from the exit status.
            std::fprintf(stderr, "toyfront balance: side %d mission %d seed %d: %s\n", b.side, b.mission,
                         b.seed, error.c_str());
            status = 1;
            break;
        }
        // A battle without a winner travels as -1, which the parent counts as undecided.
        const Report rep{static_cast<int>(i), r.winner ? *r.winner : -1, r.seconds};
        if (!engine::PipeIo::WriteAll(fd, &rep, sizeof rep)) {
            status = 1;
            break;
        }
    }
    ::close(fd);
    // _exit skips the usual flushing and exit handlers, which belong to the parent's state, so the
    // messages have to be flushed by hand.
    std::fflush(stderr);
    ::_exit(status);
}

// Runs every battle over `workers` processes; false with a message when one failed.
bool RunAll(std::vector<Battle>& battles, const std::vector<ModelledPlayer>& players, int workers,
            float frameSeconds, std::optional<int> points, std::string& error) {
    // The parent's view of one child. The fd turns -1 once its pipe has ended, and pending holds
    // bytes that do not yet make a whole report.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Worker> pool(static_cast<std::size_t>(workers));
    // Text still in the buffers would be copied into each child by fork and could then appear more
    // than once.
    std::fflush(stdout);
    std::fflush(stderr);
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = std::string("cannot make a pipe: ") + std::strerror(errno);
            return false;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            error = std::string("cannot start a worker process: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The read ends of the workers started before belong to the parent alone.
            for (int o = 0; o < w; ++o) ::close(pool[static_cast<std::size_t>(o)].fd);
            // Does not return, so a child cannot fall through into this loop and fork workers of
            // its own.
            RunWorker(battles, players, w, workers, frameSeconds, points, fds[1]);
        }
        ::close(fds[1]);
        // The parent has just closed its copy of the write end, before the next fork can inherit
        // it. Only this child then holds it, so its exit shows up as end of file; with a copy left
        // open, the loop below would wait forever.
        pool[static_cast<std::size_t>(w)] = Worker{pid, fds[0], {}};
    }

    std::size_t received = 0;
    int open = workers;
    // Runs until each pipe has reached its end. Finished workers are left out of polls, so owners
    // maps a poll slot back to the pool: once worker 0 is done, slot 0 belongs to worker 1.
    while (open > 0) {
        std::vector<pollfd> polls;
        std::vector<std::size_t> owners;
        for (std::size_t w = 0; w < pool.size(); ++w)
            if (pool[w].fd >= 0) {
                polls.push_back(pollfd{pool[w].fd, POLLIN, 0});
                owners.push_back(w);
            }
        // The timeout of -1 waits as long as a battle takes. A signal merely interrupts the wait,
        // and the lists are rebuilt.
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < polls.size(); ++k) {
            // A hang-up counts as ready too: a pipe that is closed and drained may raise nothing
            // else, and the read that follows is what retires the worker.
            if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& wk = pool[owners[k]];
            char buf[4096];
            const ssize_t n = ::read(wk.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the worker's end is closed, whether it finished or died. The exit status
            // and the count of reports tell the two apart later.
            if (n <= 0) {
                ::close(wk.fd);
                wk.fd = -1;
                --open;
                continue;
            }
            wk.pending.append(buf, static_cast<std::size_t>(n));
            // A pipe is a stream without message borders, so a read may end in the middle of a
            // report. With 16-byte reports, 40 bytes yield two of them and leave 8 waiting for the
            // next read.
            while (wk.pending.size() >= sizeof(Report)) {
                Report rep;
                // Copied out because the string's bytes need not be aligned for a Report.
                std::memcpy(&rep, wk.pending.data(), sizeof rep);
                wk.pending.erase(0, sizeof rep);
                // A report with an index outside the list is dropped uncounted, so the total falls
                // short and the run fails instead of writing out of bounds.
                if (rep.index < 0 || rep.index >= static_cast<int>(battles.size())) continue;
                battles[static_cast<std::size_t>(rep.index)].winner = rep.winner;
                battles[static_cast<std::size_t>(rep.index)].seconds = rep.seconds;
                ++received;
            }
        }
    }
    bool allExited = true;
    // Waits for the whole pool even after a failure has been seen, so that no child is left as a
    // zombie.
    for (Worker& wk : pool) {
        int st = 0;
        while (::waitpid(wk.pid, &st, 0) < 0 && errno == EINTR) {
        }
        // A worker killed by a signal has not exited in this sense, so a crash counts as a failure
        // as well.
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) allExited = false;
    }
    if (!allExited || received != battles.size()) {
        error = "a worker process failed: " + std::to_string(received) + " of " +
                std::to_string(battles.size()) + " battles came back";
        return false;
    }
    return true;
}

// Feeds the enemy_level column of the CSV and has no effect on the battles. With 40 battles in all
// and 20 steps, mission 10 gives 10 / 40 * 20 = 5, less 2 is 3. Single precision matters because a
// product close to a whole number could truncate differently in double.
int EnemyLevel(const GameContent& c, int mission) {
    if (c.upgradeParams.empty() || c.allBattlesCount <= 0) return 0;
    // The army spawner's own arithmetic, single precision and truncated.
    const float scaled = static_cast<float>(mission) / static_cast<float>(c.allBattlesCount) *
                         static_cast<float>(c.upgradeParams[0].stepsCount);
    return static_cast<int>(scaled) - 2;
}

// One line of the CSV and one point of the chart. The rates are percentages, and wins, losses and
// undecided add up to seeds. While battles are being counted, meanSeconds holds their sum; it
// becomes a mean in the finishing loop.
struct MissionRow {
    int side = 0, mission = 0, seeds = 0, wins = 0, losses = 0, undecided = 0;
    double winRate = 0.0, target = 0.0, meanSeconds = 0.0;
    int coinsEarned = 0;
    double playerLevel = 0.0;
    int enemyLevel = 0;
};

// A straight line from first to last mission. With 11 missions, mission 5 gets 90 - 40 * 5 / 10 =
// 70. A campaign of one mission takes the first rate, which also avoids dividing by zero.
double Target(int mission, int missions) {
    if (missions <= 1) return kFirstWinRate;
    return kFirstWinRate + (kLastWinRate - kFirstWinRate) * mission / static_cast<double>(missions - 1);
}

// gnuplot draws the chart, run in the output directory so no path of ours enters its script.
bool DrawChart(const std::filesystem::path& dir, const std::string& sideName, int side,
               const std::vector<MissionRow>& rows, int seeds, std::string& error) {
    // Shared by the data, the script and the picture. It is built from the side's number, so the
    // display name has no part in file names.
    const std::string base = "balance-side-" + std::to_string(side);
    {
        // The enclosing block closes the file, and so flushes it, before gnuplot opens it. The
        // script below is written the same way.
        std::ofstream data(dir / (base + ".dat"));
        for (const MissionRow& r : rows)
            if (r.side == side) data << r.mission << ' ' << r.winRate << ' ' << r.target << '\n';
        if (!data) {
            error = "cannot write " + (dir / (base + ".dat")).string();
            return false;
        }
    }
    std::string title;
    for (char ch : sideName)
        if (ch != '"' && ch != '\\' && ch != '\n') title += ch;
    {
        std::ofstream gp(dir / (base + ".gp"));
        // The data columns are mission, win rate and goal. The band of 15 points around the goal
        // is plotted first so that both lines lie on top of it.
        gp << "set terminal pngcairo size 900,480 font 'DejaVu Sans,11'\n"
           << "set output '" << base << ".png'\n"
           << "set title \"Side " << side << " (" << title << "): win rate of the modelled player, " << seeds
           << " seeds a mission\"\n"
           << "set xlabel 'campaign mission'\nset ylabel 'win rate, %'\n"
           << "set yrange [0:100]\nset grid\nset key bottom left\n"
           << "plot '" << base
           << ".dat' using 1:($3+15):($3-15) with filledcurves lc rgb '#dde8f4' title 'goal +/- 15', \\\n"
           << "     '' using 1:3 with lines lw 2 lc rgb '#3b6ea5' title 'goal', \\\n"
           << "     '' using 1:2 with linespoints pt 7 ps 0.8 lw 2 lc rgb '#c0392b' title 'win rate'\n";
        if (!gp) {
            error = "cannot write " + (dir / (base + ".gp")).string();
            return false;
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start gnuplot: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // Changes the directory of the child alone. The script and the names inside it are
        // relative, so they resolve within the output directory.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        const std::string script = base + ".gp";
        ::execlp("gnuplot", "gnuplot", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    // The child exits with 127 when gnuplot could not be started, which separates a missing
    // program from a failed drawing. Either way the function returns before the clean-up, leaving
    // the script and data in place.
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        error = WIFEXITED(st) && WEXITSTATUS(st) == 127
                    ? "gnuplot was not found (install the Debian package gnuplot-nox); the CSV is written"
                    : "gnuplot could not draw " + base + ".png";
        return false;
    }
    // The picture exists by now, so a failure to delete the helper files is ignored.
    std::error_code ec;
    std::filesystem::remove(dir / (base + ".gp"), ec);
    std::filesystem::remove(dir / (base + ".dat"), ec);
    return true;
}

}  // namespace

// Unusable arguments, including an output directory that cannot be made, end with 2; bad content,
// failed battles and a failed CSV end with 1. A failed chart is only remembered, so the remaining
// sides are still drawn.
int RunBalanceCommand(int argc, char** argv) {
    Args a;
    if (const std::string problem = Parse(argc, argv, a); !problem.empty()) {
        std::fprintf(stderr, "toyfront balance: %s\n", problem.c_str());
        return 2;
    }
    if (a.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Quietens the loading. The old level is put back before the result is checked, so both
    // outcomes restore it.
    const engine::LogLevel oldLevel = engine::Log::level();
    engine::Log::setLevel(engine::LogLevel::Warning);
    std::string error;
    const bool loaded = GameSetup::LoadContent(GameContent::FindDirectory(a.contentDir), error);
    engine::Log::setLevel(oldLevel);
    if (!loaded) {
        std::fprintf(stderr, "toyfront balance: bad content: %s\n", error.c_str());
        return 1;
    }
    const GameContent& content = GameSetup::content();
    const int sides = static_cast<int>(content.sides.size());
    if (a.side && *a.side >= sides) {
        std::fprintf(stderr, "toyfront balance: --side must be from 0 to %d\n", sides - 1);
        return 2;
    }
    // The choice of enemies below divides by sides - 1, which would be zero with a single side.
    if (sides < 2) {
        std::fprintf(stderr, "toyfront balance: the content has fewer than two sides to fight\n");
        return 1;
    }

    const std::filesystem::path dir(a.out);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Asks whether the directory is there rather than trusting the result of the creation, which
    // is also false when it already existed.
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "toyfront balance: --out: cannot make the directory %s\n", a.out.c_str());
        return 2;
    }

    // Every battle of the run, side by side, mission by mission, seed by seed. A side meets its
    // enemies in turn, seed by seed, as a campaign played against each of them would.
    std::vector<Battle> battles;
    std::vector<ModelledPlayer> players;
    std::vector<int> sideList;
    for (int s = 0; s < sides; ++s)
        if (!a.side || *a.side == s) sideList.push_back(s);
    for (int s : sideList) {
        // The large default stands for no limit, so without --missions the side's own count wins.
        const int missions =
            std::min(static_cast<int>(content.sides[static_cast<std::size_t>(s)].missions.size()),
                     a.missions.value_or(1 << 30));
        for (int m = 0; m < missions; ++m) {
            // With 10 missions and a step of 4 this keeps 0, 4, 8 and also 9, so the end of the
            // curve is measured whatever the step.
            if (m % a.step != 0 && m != missions - 1) continue;
            // The player depends on side and mission but not on the seed, so it is modelled once
            // and copied beside each battle to keep the two vectors in step.
            const ModelledPlayer player = CampaignPlayerModel::Before(content, s, m);
            for (int k = 0; k < a.seeds; ++k) {
                // The offset runs from 1 to sides - 1, so a side does not meet itself. With 4
                // sides, side 1 meets 2, 3, 0 and then 2 again for seeds 0 to 3.
                battles.push_back(Battle{s, (s + 1 + k % (sides - 1)) % sides, m, k});
                players.push_back(player);
            }
        }
    }
    // hardware_concurrency may return 0 when the number of cores is unknown.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // More workers than battles would have nothing to do: 3 battles on 8 cores start 3 processes.
    // The lower bound of 1 covers an empty list.
    const int workers = std::max(1, std::min(a.jobs > 0 ? a.jobs : cores, static_cast<int>(battles.size())));

    const auto started = std::chrono::steady_clock::now();
    if (!RunAll(battles, players, workers, static_cast<float>(a.frameMs) / 1000.f, a.points, error)) {
        std::fprintf(stderr, "toyfront balance: %s\n", error.c_str());
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // One row a mission.
    std::vector<MissionRow> rows;
    // The battles of one mission are consecutive, so comparing with the last row is enough to tell
    // when a new one starts. The player's figures come from the first battle, as they are equal
    // for all its seeds.
    for (std::size_t i = 0; i < battles.size(); ++i) {
        const Battle& b = battles[i];
        if (rows.empty() || rows.back().side != b.side || rows.back().mission != b.mission) {
            MissionRow r;
            r.side = b.side;
            r.mission = b.mission;
            r.coinsEarned = players[i].coinsEarned;
            r.playerLevel = players[i].meanLevel;
            r.enemyLevel = EnemyLevel(content, b.mission);
            rows.push_back(r);
        }
        MissionRow& r = rows.back();
        ++r.seeds;
        r.meanSeconds += b.seconds;
        // Team 0 is counted as the modelled player and team 1 as the enemy.
        if (b.winner == 0)
            ++r.wins;
        else if (b.winner == 1)
            ++r.losses;
        else
            ++r.undecided;
    }
    for (MissionRow& r : rows) {
        // The full length of the campaign, not the part chosen by --missions or --step, so a quick
        // look is measured against the same goals as a full run.
        const int missions =
            static_cast<int>(content.sides[static_cast<std::size_t>(r.side)].missions.size());
        // Undecided battles stay in the divisor and so weigh like losses: 9 wins, 8 losses and 3
        // undecided make 45 %.
        r.winRate = 100.0 * r.wins / std::max(r.seeds, 1);
        r.target = Target(r.mission, missions);
        r.meanSeconds /= std::max(r.seeds, 1);
    }

    const std::filesystem::path csvPath = dir / "balance.csv";
    {
        std::ofstream csv(csvPath);
        csv << "side,mission,seeds,wins,losses,undecided,win_rate,goal,mean_seconds,coins_earned,player_"
               "level,"
               "enemy_level\n";
        char line[256];
        for (const MissionRow& r : rows) {
            std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%.1f,%.1f,%.1f,%d,%.2f,%d\n", r.side,
                          r.mission, r.seeds, r.wins, r.losses, r.undecided, r.winRate, r.target,
                          r.meanSeconds, r.coinsEarned, r.playerLevel, r.enemyLevel);
            csv << line;
        }
        if (!csv) {
            std::fprintf(stderr, "toyfront balance: cannot write %s\n", csvPath.string().c_str());
            return 1;
        }
    }

    std::printf("%zu battles (%d seeds a mission) on %d worker processes in %.1f s; %s\n", battles.size(),
                a.seeds, workers, wall, csvPath.string().c_str());
    int status = 0;
    for (int s : sideList) {
        double worst = 0.0;
        int worstMission = 0;
        // Pointers into rows stay valid here because the vector no longer grows.
        const MissionRow *first = nullptr, *last = nullptr;
        for (const MissionRow& r : rows)
            if (r.side == s) {
                if (!first) first = &r;
                last = &r;
                // The strict comparison keeps the earliest mission when several are equally far
                // off.
                if (std::fabs(r.winRate - r.target) > worst) {
                    worst = std::fabs(r.winRate - r.target);
                    worstMission = r.mission;
                }
            }
        // A side without missions has no rows, so it gets neither a summary nor a chart.
        if (!first) continue;
        std::printf(
            "side %d: %.0f %% at mission %d, %.0f %% at mission %d; farthest from the goal: mission %d, "
            "%.1f points\n",
            s, first->winRate, first->mission, last->winRate, last->mission, worstMission, worst);
        if (!DrawChart(dir, content.sides[static_cast<std::size_t>(s)].name, s, rows, a.seeds, error)) {
            std::fprintf(stderr, "toyfront balance: %s\n", error.c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}

}  // namespace toyfront
