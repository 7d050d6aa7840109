// Kills processes that fight and settle battles on one profile (reliability_settlement_child)
// with SIGKILL at seeded random moments, and checks after every kill that each battle is counted
// wholly or not at all: its counter, its coins and the earned-coin counter together.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/profile/GameContent.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/GameSetup.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace toyfront {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 1000;
constexpr int kWorkers = 5;
constexpr unsigned kSeed = 20261226;
// A settlement takes a child some milliseconds. One kill in ten lands while the child starts (the
// store opening, the first-run defaults); the others once its battle is set up, among the
// settlements.
constexpr int kMaxDelayUs = 400000;
constexpr int kStartKillEvery = 10;

struct Tally {
    std::atomic<int> kills{0}, afterASettlement{0}, halfCounted{0}, unreadable{0};
};

// Whether the profile in dir holds only whole battles, given the two rewards.
bool Whole(const fs::path& dir, int winReward, int loseReward, std::string& why) {
    auto store = engine::SettingsStore::OpenFile(dir);
    const int wins = store->GetInt("countWins"), losses = store->GetInt("countLose");
    const int coins = store->GetInt("money"), earned = store->GetInt("earnedGoldForAchievement");
    const int sideWins = store->GetInt("countrys0winCount");
    const int expected = wins * winReward + losses * loseReward;
    why = std::to_string(wins) + " wins, " + std::to_string(losses) + " losses, " + std::to_string(coins) +
          " coins, " + std::to_string(earned) + " earned, side wins " + std::to_string(sideWins);
    return coins == expected && earned == coins && sideWins == wins;
}

void Worker(int index, int kills, int winReward, int loseReward, Tally& tally,
            std::vector<std::string>& faults) {
    engine::test::TempDir dir("settle-kill");
    std::mt19937 rng(kSeed + static_cast<unsigned>(index));
    std::uniform_int_distribution<int> delay(0, kMaxDelayUs);
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::string exe = TOYFRONT_SETTLEMENT_CHILD, d = dir.path().string(), fd = "3",
                    seed = std::to_string(rng());
        char* argv[] = {exe.data(), d.data(), fd.data(), seed.data(), nullptr};
        pid_t pid = -1;
        const bool spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!spawned) {
            close(fds[0]);
            faults.push_back("spawn failed");
            return;
        }
        int settled = 0;
        char buf[256];
        ssize_t n;
        if (k % kStartKillEvery != 0) {
            // Until 'R': the child has loaded its profile.
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 60000) > 0 && (n = read(fds[0], buf, 1)) == 1 && buf[0] != 'R')
                settled += buf[0] == 'S';
        }
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            for (ssize_t i = 0; i < n; ++i) settled += buf[i] == 'S';
        close(fds[0]);
        if (!WIFSIGNALED(status)) {
            faults.push_back("child ended by itself with status " + std::to_string(WEXITSTATUS(status)));
            return;
        }
        ++tally.kills;
        if (settled > 0) ++tally.afterASettlement;
        std::string why;
        if (!Whole(dir.path(), winReward, loseReward, why)) {
            ++tally.halfCounted;
            faults.push_back("after kill " + std::to_string(k) + ": " + why);
        }
    }
}

TEST(SettlementCrash, AKillAtAnyMomentLeavesEveryBattleWholeOrUncounted) {
    std::string error;
    ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    const RewardForLevel& band = GameSetup::content().rewardForLevel.at(0);
    Tally tally;
    std::vector<std::vector<std::string>> faults(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back(Worker, w, kKills / kWorkers, band.winReward, band.loseReward, std::ref(tally),
                             std::ref(faults[static_cast<std::size_t>(w)]));
    for (auto& t : workers) t.join();
    for (const auto& f : faults)
        for (std::size_t i = 0; i < f.size() && i < 5; ++i) ADD_FAILURE() << f[i];
    EXPECT_EQ(tally.kills.load(), kKills);
    EXPECT_EQ(tally.halfCounted.load(), 0);
    EXPECT_GT(tally.afterASettlement.load(), kKills / 2) << "most kills land among the settlements";
    std::printf("settlement kills: %d, after at least one settled battle: %d, half-counted: %d\n",
                tally.kills.load(), tally.afterASettlement.load(), tally.halfCounted.load());
}

}  // namespace
}  // namespace toyfront
