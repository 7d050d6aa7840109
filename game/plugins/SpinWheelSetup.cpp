/*
 * Draws prizes from the table and looks up what they pay. GetRandItem takes a number below the
 * summed weights, and ItemForDraw walks the list to find the prize whose share contains it. Both
 * count a negative weight as 0 and must keep doing so together.
 */
#include "game/plugins/SpinWheelSetup.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace toyfront {

int SpinWheelSetup::GetReward(int id) const {
    if (rewardsList.empty()) return 0;
    id = std::clamp(id, 0, static_cast<int>(rewardsList.size()) - 1);
    return rewardsList[static_cast<std::size_t>(id)].count;
}

int SpinWheelSetup::GetTotalChanceSum() const {
    long long sum = 0;
    for (const RewardItem& r : rewardsList) sum += std::max(0, r.chance);
    return static_cast<int>(std::min<long long>(sum, 0x7fffffff));
}

int SpinWheelSetup::ItemForDraw(int a) const {
    long long s = 0;
    for (std::size_t i = 0; i < rewardsList.size(); ++i) {
        const int chance = std::max(0, rewardsList[i].chance);
        // With weights 50, 0, 30 a draw of 50 passes prize 0, finds prize 1's range empty and
        // lands on prize 2.
        if (s <= a && a < s + chance) return static_cast<int>(i);
        s += chance;
    }
    return 0;
}

int SpinWheelSetup::GetRandItem() const {
    if (rewardsList.empty()) return 0;
    if (!useChances) return engine::Random::Range(0, static_cast<int>(rewardsList.size()));
    return ItemForDraw(engine::Random::Range(0, GetTotalChanceSum()));
}

}  // namespace toyfront
