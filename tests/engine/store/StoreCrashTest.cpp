// Kills processes that write a store with SIGKILL at seeded random moments, then checks that the
// store opens cleanly and holds exactly what was committed. Two children: engine_store_crash_child
// saves a made-up store in a loop (every key must carry the last committed save), and
// reliability_settlement_child settles battles through the game's own end of battle (every battle
// must be counted wholly or not at all: its counter, its coins and the earned-coin counter).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/CrashProtocol.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace engine {
namespace {
namespace fs = std::filesystem;
using crashtest::Message;

constexpr int kKills = 1000;
// Each directory starts empty, so the first kill in it can land while the schema is created.
constexpr int kKillsPerDir = 50;
constexpr unsigned kSeed = 20240611;
// Delays: from spawn for kills meant to land in start-up and open (a child takes roughly
// 10-20 ms from spawn to its first report), from the child's first report for kills meant to
// land in the save loop, and a few long runs so that the WAL grows to its automatic checkpoint
// while the child can still be killed.
constexpr int kFirstOpenMinUs = 4000, kFirstOpenMaxUs = 20000;
constexpr int kEarlyMaxUs = 20000;
constexpr int kLoopMaxUs = 8000;
constexpr int kLongMinUs = 250000, kLongMaxUs = 700000;
constexpr int kReplyTimeoutMs = 30000;

class Child {
public:
    // Runs exe DIR FD [extra...], FD being the end of the pipe the child reports on.
    Child(std::string exe, const fs::path& dir, std::vector<std::string> extra = {}) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        _read = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
        std::vector<std::string> args = {std::move(exe), dir.string(), std::to_string(kChildFd)};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
    }
    ~Child() {
        Kill();
        if (_read >= 0) close(_read);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return _pid > 0 && _read >= 0; }

    // Blocks until one message arrives; false on end of stream or time-out.
    bool ReadOne(Message& m, int timeoutMs) {
        pollfd p{_read, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        return ReadExact(m);
    }

    // SIGKILL and reap; true when the child died of that signal (and not before it on its own).
    bool Kill() {
        if (_pid <= 0) return false;
        kill(_pid, SIGKILL);
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // After the child is gone: every message it wrote.
    void ReadRest(std::vector<Message>& out) {
        Message m;
        while (ReadExact(m)) out.push_back(m);
    }

private:
    static constexpr int kChildFd = 3;
    bool ReadExact(Message& m) {
        char* p = reinterpret_cast<char*>(&m);
        size_t got = 0;
        while (got < sizeof m) {
            ssize_t r = read(_read, p + got, sizeof m - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
    pid_t _pid = -1;
    int _read = -1;
};

void SleepMicros(int us) {
    timespec t{us / 1000000, (us % 1000000) * 1000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

// Changes when a checkpoint writes into the database file.
std::string DatabaseStamp(const fs::path& dir) {
    struct stat st {};
    if (stat((dir / "settings.db").c_str(), &st) != 0) return "none";
    return std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

bool HasAsideFile(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

std::string Describe(const std::vector<Message>& messages) {
    static const char* names[] = {"?", "ready", "save-begin", "save-end", "failed", "terms"};
    std::string s;
    size_t from = messages.size() > 6 ? messages.size() - 6 : 0;
    for (size_t i = from; i < messages.size(); ++i)
        s += std::string(names[messages[i].kind < 6 ? messages[i].kind : 0]) + " " +
             std::to_string(messages[i].iteration) + "; ";
    return s.empty() ? "no messages" : s;
}

TEST(SettingsStoreCrash, SigkillAtRandomMomentsLeavesExactlyTheLastCommittedSave) {
    test::TempDir root;
    std::mt19937 rng(kSeed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    int kills = 0, duringStartUp = 0, beforeFirstSave = 0, betweenSaves = 0, midSaveOld = 0, midSaveNew = 0;
    int longRuns = 0, highestIteration = 0, firstOpenKills = 0, checkpointRuns = 0;
    fs::path dir;
    int verified = 0;  // the iteration the store held after the previous kill

    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        if (k % kKillsPerDir == 0) {
            dir = root.path() / ("run" + std::to_string(k / kKillsPerDir));
            verified = 0;
        }
        const bool firstOpen = k % kKillsPerDir == 0;
        const int pick = uniform(0, 99);
        const bool early = firstOpen || pick < 12;
        const bool longRun = !early && pick >= 98;
        const int delayUs = firstOpen ? uniform(kFirstOpenMinUs, kFirstOpenMaxUs)
                            : early   ? uniform(0, kEarlyMaxUs)
                            : longRun ? uniform(kLongMinUs, kLongMaxUs)
                                      : uniform(0, kLoopMaxUs);
        longRuns += longRun;
        const std::string stampBefore = DatabaseStamp(dir);

        std::vector<Message> messages;
        {
            Child child(TOYFRONT_STORE_CRASH_CHILD, dir);
            ASSERT_TRUE(child.started()) << "could not start " << TOYFRONT_STORE_CRASH_CHILD;
            if (!early) {
                Message m;
                ASSERT_TRUE(child.ReadOne(m, kReplyTimeoutMs)) << "child sent nothing";
                messages.push_back(m);
            }
            SleepMicros(delayUs);
            ASSERT_TRUE(child.Kill()) << "child ended before it was killed: " << Describe(messages);
            child.ReadRest(messages);
        }
        ++kills;
        if (firstOpen && messages.empty() && fs::exists(dir / "settings.db")) ++firstOpenKills;
        if (stampBefore != "none" && DatabaseStamp(dir) != stampBefore) ++checkpointRuns;

        // What the child got to, and so what the store must hold.
        int lowest = verified, highest = verified;
        enum { StartUp, BeforeFirst, Between, MidSave } phase = StartUp;
        if (!messages.empty()) {
            ASSERT_EQ(messages.front().kind, crashtest::kReady) << Describe(messages);
            ASSERT_EQ(static_cast<int>(messages.front().iteration), verified)
                << "child read another state than was verified";
            const Message& last = messages.back();
            ASSERT_NE(last.kind, crashtest::kFailed) << "child reported a failure: " << Describe(messages);
            const int it = static_cast<int>(last.iteration);
            if (last.kind == crashtest::kReady) {
                phase = BeforeFirst;
            } else if (last.kind == crashtest::kSaveEnd) {
                phase = Between;
                lowest = highest = it;
            } else {
                phase = MidSave;
                lowest = it - 1;
                highest = it;
            }
        }

        LogCapture log;
        Log::setEchoToStderr(false);  // a thousand "opened" lines; failures print their line below
        auto store = SettingsStore::OpenFile(dir);
        Log::setEchoToStderr(true);
        ASSERT_TRUE(store->isPersistent());
        for (const auto& [level, line] : log.lines())
            ASSERT_LT(static_cast<int>(level), static_cast<int>(LogLevel::Warning)) << line;
        ASSERT_FALSE(HasAsideFile(dir)) << "a killed save made the store look damaged";
        ASSERT_TRUE(store->IntegrityCheck());
        int n = -1;
        const std::string mismatch = crashtest::CheckState(*store, n);
        ASSERT_EQ(mismatch, "") << "keys disagree after " << Describe(messages);
        ASSERT_GE(n, lowest) << Describe(messages);
        ASSERT_LE(n, highest) << Describe(messages);

        switch (phase) {
            case StartUp:
                ++duringStartUp;
                break;
            case BeforeFirst:
                ++beforeFirstSave;
                break;
            case Between:
                ++betweenSaves;
                break;
            case MidSave:
                n == highest ? ++midSaveNew : ++midSaveOld;
                break;
        }
        verified = n;
        highestIteration = std::max(highestIteration, n);
    }

    std::printf(
        "[ store crash ] %d SIGKILLs (seed %u): %d during start-up/open (%d of them in a directory's first "
        "open, with the "
        "file begun), %d after open before the first save, %d between saves, %d mid-save (%d found the old "
        "state, %d the "
        "new); %d long runs, %d runs checkpointed into the database file; highest iteration %d\n",
        kills, kSeed, duringStartUp, firstOpenKills, beforeFirstSave, betweenSaves, midSaveOld + midSaveNew,
        midSaveOld, midSaveNew, longRuns, checkpointRuns, highestIteration);
    std::fflush(stdout);
    ::testing::Test::RecordProperty("kills", kills);
    ::testing::Test::RecordProperty("killsMidSave", midSaveOld + midSaveNew);
    ::testing::Test::RecordProperty("killsBetweenSaves", betweenSaves + beforeFirstSave);
    ::testing::Test::RecordProperty("killsDuringStartUp", duringStartUp);
}

// The real end of battle. Each worker kills children on a profile of its own, so that the kills
// of a run are spread over start-up (content, the store's open, the first-run defaults) and the
// settlements.
constexpr int kSettlementKills = 1000;
constexpr int kSettlementWorkers = 4;
constexpr unsigned kSettlementSeed = 20261226;
// One kill in ten is timed from spawn, to land in start-up; the others from the child's kReady,
// among settlements that each take it some milliseconds.
constexpr int kStartUpKillEvery = 10;
constexpr int kStartUpMaxUs = 400000;
constexpr int kSettlingMaxUs = 150000;

// What the settlement of one battle writes together.
struct Battles {
    int wins = 0, losses = 0, coins = 0, earned = 0, sideWins = 0;
    int counted() const { return wins + losses; }
    std::string Describe() const {
        return std::to_string(wins) + " wins, " + std::to_string(losses) + " losses, " +
               std::to_string(coins) + " coins, " + std::to_string(earned) + " earned, side wins " +
               std::to_string(sideWins);
    }
};

// The store logs, and the log is not for several threads: one check at a time.
std::mutex gOpenMutex;

Battles ReadBattles(const fs::path& dir, std::string& problem) {
    std::lock_guard<std::mutex> lock(gOpenMutex);
    LogCapture log;
    Log::setEchoToStderr(false);
    auto store = SettingsStore::OpenFile(dir);
    Log::setEchoToStderr(true);
    for (const auto& [level, line] : log.lines())
        if (static_cast<int>(level) >= static_cast<int>(LogLevel::Warning)) problem += line + "; ";
    if (!store->isPersistent() || store->isReadOnly()) problem += "the store did not open for writing; ";
    if (!store->IntegrityCheck()) problem += "integrity_check failed; ";
    return {store->GetInt("countWins"), store->GetInt("countLose"), store->GetInt("money"),
            store->GetInt("earnedGoldForAchievement"), store->GetInt("countrys0winCount")};
}

struct SettlementTally {
    int kills = 0, duringStartUp = 0, beforeFirst = 0, between = 0, midOld = 0, midNew = 0, battles = 0;
    void Add(const SettlementTally& t) {
        kills += t.kills;
        duringStartUp += t.duringStartUp;
        beforeFirst += t.beforeFirst;
        between += t.between;
        midOld += t.midOld;
        midNew += t.midNew;
        battles += t.battles;
    }
};

// Kills `kills` children one after the other on a profile of its own; stops at the first fault.
void SettlementWorker(int index, int kills, SettlementTally& tally, std::string& fault) {
    test::TempDir dir("settle-kill");
    std::mt19937 rng(kSettlementSeed + static_cast<unsigned>(index));
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int verified = 0, winReward = -1, loseReward = -1;
    for (int k = 0; k < kills; ++k) {
        const std::string at = "worker " + std::to_string(index) + ", kill " + std::to_string(k) + ": ";
        const bool startUp = k % kStartUpKillEvery == 0;
        std::vector<Message> messages;
        {
            Child child(TOYFRONT_SETTLEMENT_CHILD, dir.path(), {std::to_string(rng())});
            if (!child.started()) {
                fault = at + "could not start " TOYFRONT_SETTLEMENT_CHILD;
                return;
            }
            Message m;
            while (!startUp && child.ReadOne(m, kReplyTimeoutMs)) {
                messages.push_back(m);
                if (m.kind == crashtest::kReady || m.kind == crashtest::kFailed) break;
            }
            if (!startUp && (messages.empty() || messages.back().kind != crashtest::kReady)) {
                fault = at + "the child never got ready: " + Describe(messages);
                return;
            }
            SleepMicros(startUp ? uniform(0, kStartUpMaxUs) : uniform(0, kSettlingMaxUs));
            if (!child.Kill()) {
                fault = at + "the child ended before it was killed: " + Describe(messages);
                return;
            }
            child.ReadRest(messages);
        }
        ++tally.kills;

        // What the child got to, and so how many battles the profile must count.
        int lowest = verified, highest = verified;
        enum { StartUp, BeforeFirst, Between, MidSettlement } phase = StartUp;
        for (const Message& m : messages) {
            if (m.kind == crashtest::kTerms) {
                winReward = static_cast<int>(m.iteration);
                loseReward = static_cast<int>(m.value);
            } else if (m.kind == crashtest::kFailed) {
                fault = at + "the child reported a failure: " + Describe(messages);
                return;
            } else if (m.kind == crashtest::kReady) {
                if (static_cast<int>(m.iteration) != verified) {
                    fault = at + "the child read " + std::to_string(m.iteration) + " battles, " +
                            std::to_string(verified) + " were verified";
                    return;
                }
                phase = BeforeFirst;
            } else if (m.kind == crashtest::kSaveBegin) {
                phase = MidSettlement;
                lowest = static_cast<int>(m.iteration) - 1;
                highest = static_cast<int>(m.iteration);
            } else if (m.kind == crashtest::kSaveEnd) {
                phase = Between;
                lowest = highest = static_cast<int>(m.iteration);
            }
        }

        std::string problem;
        const Battles b = ReadBattles(dir.path(), problem);
        if (!problem.empty()) {
            fault = at + problem + "after " + Describe(messages);
            return;
        }
        if (b.counted() < lowest || b.counted() > highest) {
            fault = at + "the profile counts " + std::to_string(b.counted()) + " battles, expected " +
                    std::to_string(lowest) + ".." + std::to_string(highest) + " after " + Describe(messages);
            return;
        }
        const bool whole = b.counted() == 0
                               ? b.coins == 0 && b.earned == 0 && b.sideWins == 0
                               : winReward >= 0 && b.coins == b.wins * winReward + b.losses * loseReward &&
                                     b.earned == b.coins && b.sideWins == b.wins;
        if (!whole) {
            fault = at + "a battle is half counted: " + b.Describe() + " (a win pays " +
                    std::to_string(winReward) + ", a loss " + std::to_string(loseReward) + ") after " +
                    Describe(messages);
            return;
        }
        switch (phase) {
            case StartUp:
                ++tally.duringStartUp;
                break;
            case BeforeFirst:
                ++tally.beforeFirst;
                break;
            case Between:
                ++tally.between;
                break;
            case MidSettlement:
                b.counted() == highest ? ++tally.midNew : ++tally.midOld;
                break;
        }
        verified = b.counted();
    }
    tally.battles = verified;
}

TEST(SettingsStoreCrash, SigkillDuringTheEndOfBattleLeavesEveryBattleWholeOrUncounted) {
    std::vector<SettlementTally> tallies(kSettlementWorkers);
    std::vector<std::string> faults(kSettlementWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kSettlementWorkers; ++w)
        workers.emplace_back(SettlementWorker, w, kSettlementKills / kSettlementWorkers,
                             std::ref(tallies[static_cast<std::size_t>(w)]),
                             std::ref(faults[static_cast<std::size_t>(w)]));
    for (auto& t : workers) t.join();
    SettlementTally all;
    for (const SettlementTally& t : tallies) all.Add(t);
    int faulty = 0;
    for (const std::string& f : faults) {
        EXPECT_EQ(f, "");
        faulty += !f.empty();
    }
    EXPECT_EQ(all.kills, kSettlementKills);
    // Otherwise the kills missed what they are for.
    EXPECT_GT(all.midOld + all.midNew, 0) << "no kill landed inside a settlement";
    EXPECT_GT(all.between + all.midOld + all.midNew, kSettlementKills / 2)
        << "most kills land among settlements";

    std::printf(
        "[ settlement crash ] %d SIGKILLs (seed %u): %d during start-up, %d after start-up before the first "
        "settlement, %d between settlements, %d inside one (%d found it uncounted, %d counted wholly); "
        "%d battles settled; %d workers stopped at a fault\n",
        all.kills, kSettlementSeed, all.duringStartUp, all.beforeFirst, all.between, all.midOld + all.midNew,
        all.midOld, all.midNew, all.battles, faulty);
    std::fflush(stdout);
    ::testing::Test::RecordProperty("kills", all.kills);
    ::testing::Test::RecordProperty("killsInsideASettlement", all.midOld + all.midNew);
}

}  // namespace
}  // namespace engine
