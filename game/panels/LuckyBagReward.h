#pragma once
// The small prize of both lucky-bag challenges, paid only after a watched video: one of six
// outcomes with equal chance from the engine's seeded random stream (100, 200 or 300 coins, or 1,
// 2 or 3 stamina, not capped), shown in the reward notice.
namespace toyfront {

class LuckyBagReward {
public:
    struct Outcome {
        int type = 0;  // RewardNotice::kCoins or kBrawns
        int amount = 0;
    };
    static Outcome OutcomeOf(int draw);  // draw 0..5
    // Draws, pays, logs and shows the notice; returns what it paid.
    static Outcome Grant();
};

}  // namespace toyfront
