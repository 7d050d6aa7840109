// The reward panels' routes to the screens they lead to: the notice shows the amount and runs the
// reward's follow-up only when the player closes it, a purchase short of coins opens the coin
// pop-up, and the home panel's texts are refreshed even when it is not live.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/GetCoinsPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/TipsPanel.h"
#include "game/panels/TurnPanel.h"
#include "tests/rewards/RewardFixture.h"

namespace toyfront {
namespace {

class RewardNoticeTest : public test::RewardFixture {
protected:
    RewardNoticeTest() { RewardNotice::ResetRoutes(); }
    bool Live(const std::string& key) {
        auto it = ui().panelDic.find(key);
        return it != ui().panelDic.end() && it->second && !it->second->hiding();
    }
};

TEST_F(RewardNoticeTest, TheNoticeShowsTheAmountAndRunsTheFollowUpWhenClosed) {
    int followUps = 0;
    RewardNotice::Show(RewardNotice::kBrawns, 3, [&] { ++followUps; });
    Frames(2);
    ASSERT_TRUE(Live("TipsPanel"));
    TipsPanel* tips = ui().GetPanel<TipsPanel>();
    EXPECT_EQ(tips->countText->text(), "3");
    EXPECT_EQ(followUps, 0) << "not before the player closes it";
    tips->getBtn->Press();
    EXPECT_EQ(followUps, 1);
}

TEST_F(RewardNoticeTest, ATurntableSpinWaitsForTheRealNotice) {
    BrawnManager::Instance().setCoins(500);
    TurnPanel* wheel = ui().ShowPanel<TurnPanel>();
    Frames(1);
    wheel->PlayTurn();
    Frames(260);
    ASSERT_TRUE(Live("TipsPanel"));
    EXPECT_FALSE(wheel->coinDrawBtn->interactable());
    ui().GetPanel<TipsPanel>()->getBtn->Press();
    EXPECT_TRUE(wheel->coinDrawBtn->interactable());
    EXPECT_TRUE(wheel->Drawflag);
}

TEST_F(RewardNoticeTest, ShortOfCoinsOpensTheCoinPopUp) {
    RewardNotice::OfferCoins();
    Frames(1);
    EXPECT_TRUE(Live("GetCoinsPanel"));
}

TEST_F(RewardNoticeTest, TheHomeTextsAreRefreshedEvenWhenHomeIsNotOpen) {
    BrawnManager::Instance().setCoins(1234);
    RewardNotice::RefreshHome();
    MainPanel* home = ui().GetPanel<MainPanel>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    EXPECT_EQ(home->coins->text(), "1234");
}

}  // namespace
}  // namespace toyfront
