#pragma once
// The reward wheel's prize table: the prizes in wheel order, whether their weights count, how
// many full turns a spin makes per unit of spin time and the range that unit is drawn from.
#include <vector>

#include "game/plugins/RewardItem.h"

namespace toyfront {

class SpinWheelSetup {
public:
    std::vector<RewardItem> rewardsList;
    bool useChances = true;
    int speed = 3;            // full turns per unit of spin time
    int spinDurationMin = 1;  // spin-time units, inclusive
    int spinDurationMax = 2;  // exclusive

    // Coins of prize id, with id clamped to the list; 0 for an empty list.
    int GetReward(int id) const;
    // The sum of every weight (negative weights count as 0).
    int GetTotalChanceSum() const;
    // The prize index drawn from the engine's seeded random stream: weighted by chance, or
    // uniform when useChances is off. 0 when nothing can win.
    int GetRandItem() const;
    // The prize a weighted draw of a in [0, GetTotalChanceSum()) lands on: the first i with
    // s <= a < s + chance[i], s the sum of the weights before i; 0 when none does.
    int ItemForDraw(int a) const;
};

}  // namespace toyfront
