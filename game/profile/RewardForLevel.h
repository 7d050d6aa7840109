#pragma once
// Coins paid for a campaign battle of one reward band; band b covers missions
// b * stepForRewards .. (b + 1) * stepForRewards - 1.
namespace toyfront {

struct RewardForLevel {
    int winReward = 0;
    int loseReward = 0;
};

}  // namespace toyfront
