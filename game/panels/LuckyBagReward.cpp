/*
 * Turns a random draw from 0 to 5 into coins or stamina, books it in BrawnManager and then shows
 * the notice.
 */
#include "game/panels/LuckyBagReward.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/RewardNotice.h"

namespace toyfront {

LuckyBagReward::Outcome LuckyBagReward::OutcomeOf(int draw) {
    if (draw < 0 || draw > 5) return {};
    // Even draws 0, 2, 4 give 100, 200, 300 coins; odd draws 1, 3, 5 give 1, 2, 3 brawns, as draw
    // / 2 drops the remainder.
    if (draw % 2 == 0) return {RewardNotice::kCoins, 100 * (draw / 2 + 1)};
    return {RewardNotice::kBrawns, draw / 2 + 1};
}

LuckyBagReward::Outcome LuckyBagReward::Grant() {
    const Outcome o = OutcomeOf(engine::Random::Range(0, 6));
    BrawnManager& store = BrawnManager::Instance();
    if (o.type == RewardNotice::kBrawns) {
        store.AddBrawns(o.amount);
        engine::Log::Info("奖励", o.amount, "体力");
    } else {
        store.AddCoins(o.amount);
        engine::Log::Info("奖励", o.amount, "金币");
    }
    RewardNotice::Show(o.type, o.amount, [] { RewardNotice::RefreshHome(); });
    return o;
}

}  // namespace toyfront
