#pragma once
// One prize of the reward wheel: coins (0 = no prize) and its relative weight in the draw.
namespace toyfront {

struct RewardItem {
    int count = 0;
    int chance = 0;
};

}  // namespace toyfront
