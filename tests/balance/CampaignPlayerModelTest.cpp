// The modelled player of the balance runs: coins from the missions won before, spent cheapest
// level first.
#include <gtest/gtest.h>

#include <string>

#include "game/profile/GameContent.h"
#include "game/scenes/CampaignPlayerModel.h"

namespace toyfront {
namespace {

// Two unit types (the second ignores its detection radius), five parameters with few levels.
GameContent SmallContent() {
    GameContent c;
    c.stepForRewards = 2;
    c.rewardForLevel = {{100, 20}, {150, 30}};
    c.upgradeStepCost = 10;
    c.upgradeParams = {{"HEALTH", 0.05f, 2, 50},
                       {"DEFENCE", -0.02f, 2, 60},
                       {"DAMAGE", 0.05f, 2, 60},
                       {"RELOAD", 0.025f, 2, 50},
                       {"DETECT RADIUS", 2.f, 2, 40}};
    SideContent side;
    side.units.resize(2);
    side.units[1].info.usedDetectedRadius = false;
    c.sides = {side};
    return c;
}

TEST(CampaignPlayerModelTest, WinRewardsFollowTheBandsAndTheLastBandServesBeyond) {
    const GameContent c = SmallContent();
    const struct {
        int mission, reward;
    } rows[] = {{0, 100}, {1, 100}, {2, 150}, {3, 150}, {9, 150}, {-1, 0}};
    for (const auto& r : rows) EXPECT_EQ(CampaignPlayerModel::WinReward(c, r.mission), r.reward) << r.mission;
}

TEST(CampaignPlayerModelTest, CoinsGoToTheCheapestLevelsFirst) {
    const GameContent c = SmallContent();
    // Before mission 0: nothing earned, nothing bought.
    const ModelledPlayer none = CampaignPlayerModel::Before(c, 0, 0);
    EXPECT_EQ(none.coinsEarned, 0);
    EXPECT_EQ(none.upgrades, (std::vector<std::vector<int>>{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));

    // 100 coins: the detection radius of type 0 (40), then its health (50); 10 are left over,
    // since type 1 never buys a detection radius it does not use.
    const ModelledPlayer one = CampaignPlayerModel::Before(c, 0, 1);
    EXPECT_EQ(one.coinsEarned, 100);
    EXPECT_EQ(one.coinsLeft, 10);
    EXPECT_EQ(one.upgrades, (std::vector<std::vector<int>>{{1, 0, 0, 0, 1}, {0, 0, 0, 0, 0}}));
    EXPECT_DOUBLE_EQ(one.meanLevel, 2.0 / 9.0) << "nine parameters are in use";

    // 100 + 100 + 150: after the first mission 10 are left; then reload 0 and detection 0 (50
    // each, the lower parameter first); then health 1 and reload 1 (50 each, the lower unit type
    // first) and health 0 at its second level (60), which spends the last coin.
    const ModelledPlayer three = CampaignPlayerModel::Before(c, 0, 3);
    EXPECT_EQ(three.coinsEarned, 350);
    EXPECT_EQ(three.coinsLeft, 0);
    EXPECT_EQ(three.upgrades, (std::vector<std::vector<int>>{{2, 0, 0, 1, 2}, {1, 0, 0, 1, 0}}));
    EXPECT_EQ(three.upgrades[1][4], 0);
}

TEST(CampaignPlayerModelTest, LevelsStopAtTheirMaximumAndTheRestIsKept) {
    const GameContent c = SmallContent();
    // Far more coins than every level costs (2 levels of 9 parameters).
    const ModelledPlayer rich = CampaignPlayerModel::Before(c, 0, 200);
    for (const auto& type : rich.upgrades)
        for (std::size_t p = 0; p < 5; ++p) EXPECT_LE(type[p], 2);
    EXPECT_DOUBLE_EQ(rich.meanLevel, 2.0);
    EXPECT_GT(rich.coinsLeft, 20000);
    // A side the content does not have models nobody.
    EXPECT_TRUE(CampaignPlayerModel::Before(c, 5, 10).upgrades.empty());
}

}  // namespace
}  // namespace toyfront
