/*
 * Works out the upgrades and coins of a modelled player by replaying the campaign's win rewards
 * mission by mission and spending them greedily. WinReward supplies each mission's income, and
 * Before carries unspent coins from one mission to the next.
 */
#include "game/scenes/CampaignPlayerModel.h"

#include <algorithm>
#include <climits>

#include "game/menus/UnitParamValues.h"
#include "game/profile/GameContent.h"

namespace toyfront {

int CampaignPlayerModel::WinReward(const GameContent& content, int mission) {
    if (content.rewardForLevel.empty() || mission < 0) return 0;
    // With a step of 5, missions 0 to 4 are band 0 and 5 to 9 are band 1. Missions past the last
    // band keep its reward.
    const int band = mission / std::max(content.stepForRewards, 1);
    const std::size_t b = std::min(static_cast<std::size_t>(band), content.rewardForLevel.size() - 1);
    return content.rewardForLevel[b].winReward;
}

ModelledPlayer CampaignPlayerModel::Before(const GameContent& content, int side, int mission) {
    ModelledPlayer p;
    // An unknown side gives a player with no coins and an empty upgrade table.
    if (side < 0 || side >= static_cast<int>(content.sides.size())) return p;
    const auto& units = content.sides[static_cast<std::size_t>(side)].units;
    const std::size_t params = std::min<std::size_t>(content.upgradeParams.size(), 5);
    // -1 marks a parameter the unit type does not use: it is never bought nor counted.
    p.upgrades.assign(units.size(), std::vector<int>(5, 0));
    for (std::size_t v = 0; v < units.size(); ++v)
        if (!units[v].info.usedDetectedRadius) p.upgrades[v][UnitParamValues::kDetectRadius] = -1;

    int coins = 0;
    for (int m = 0; m < mission; ++m) {
        const int reward = WinReward(content, m);
        coins += reward;
        p.coinsEarned += reward;
        for (;;) {
            int bestPrice = INT_MAX;
            std::size_t bestV = 0, bestP = 0;
            for (std::size_t v = 0; v < units.size(); ++v)
                for (std::size_t j = 0; j < params; ++j) {
                    const int level = p.upgrades[v][j];
                    if (level < 0 || level >= content.upgradeParams[j].stepsCount) continue;
                    const int price =
                        UnitParamValues::Price(content.upgradeParams[j], content.upgradeStepCost, level);
                    // The strict comparison keeps the first of equal prices, which settles ties by
                    // scan order.
                    if (price < bestPrice) {
                        bestPrice = price;
                        bestV = v;
                        bestP = j;
                    }
                }
            // Stops when nothing is left to buy or the cheapest step costs too much.
            if (bestPrice == INT_MAX || bestPrice > coins) break;
            coins -= bestPrice;
            ++p.upgrades[bestV][bestP];
        }
    }
    p.coinsLeft = coins;
    // Averaged while unused parameters are still -1: levels 2, 1 and -1 give 1.5, but would give
    // 1.0 after the replacement below.
    long long sum = 0, count = 0;
    for (const auto& type : p.upgrades)
        for (int level : type)
            if (level >= 0) {
                sum += level;
                ++count;
            }
    p.meanLevel = count ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
    // The battle reads level 0 for an unused parameter.
    for (auto& type : p.upgrades) std::replace(type.begin(), type.end(), -1, 0);
    return p;
}

}  // namespace toyfront
