// The turntable: what a spin costs, that the wheel stops on the sector it pays, that the buttons
// wait for the notice, the five-spin video and the spread of the draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/RewardArt.h"
#include "game/panels/TurnPanel.h"
#include "tests/rewards/RewardFixture.h"

namespace toyfront {
namespace {

class TurnPanelTest : public test::RewardFixture {
protected:
    TurnPanel* Open() {
        TurnPanel* p = ui().ShowPanel<TurnPanel>();
        Frames(1);
        return p;
    }
    // Frames past one spin (4 s at 1/60 s a frame).
    void SpinTime() { Frames(250); }
    static bool Enabled(TurnPanel* p) {
        return p->adDrawBtn->interactable() && p->coinDrawBtn->interactable() && p->closeBtn->interactable();
    }
    static bool Disabled(TurnPanel* p) {
        return !p->adDrawBtn->interactable() && !p->coinDrawBtn->interactable() &&
               !p->closeBtn->interactable();
    }
    // The sector under the pointer, read off the scene: the direction from the wheel's centre to
    // the pointer, in the wheel's own frame, as a clockwise angle from the wheel's top.
    static int SectorUnderPointer(TurnPanel* p) {
        engine::Transform* wheel = p->turnTable->transform();
        engine::Transform* pointer = p->turnTable->transform()->parent()->Find("Pointer");
        const engine::Vector3 local =
            wheel->InverseTransformDirection(pointer->position() - wheel->position());
        return RewardArt::SectorAtAngle(std::atan2(local.x, local.y) * 180.f / 3.14159265f);
    }
    static float Mod360(float a) {
        a = std::fmod(a, 360.f);
        return a < 0 ? a + 360.f : a;
    }
};

TEST_F(TurnPanelTest, PricesAndPrizesFollowTheTable) {
    const std::pair<int, int> prizes[] = {{1, 100}, {2, 1}, {1, 200}, {2, 2},
                                          {1, 300}, {2, 3}, {1, 400}, {2, 4}};
    for (int sector = 1; sector <= 8; ++sector) {
        EXPECT_EQ(TurnPanel::PrizeOf(sector).type, prizes[sector - 1].first) << sector;
        EXPECT_EQ(TurnPanel::PrizeOf(sector).amount, prizes[sector - 1].second) << sector;
    }
    EXPECT_EQ(Open()->price->text(), "X500");
}

TEST_F(TurnPanelTest, WithoutEnoughCoinsTheCoinPopUpOpensAndTheWheelStays) {
    BrawnManager::Instance().setCoins(499);
    TurnPanel* p = Open();
    const float before = p->wheelAngle();
    p->coinDrawBtn->Press();
    SpinTime();
    EXPECT_EQ(coinOffers, 1);
    EXPECT_EQ(Coins(), 499);
    EXPECT_FLOAT_EQ(p->wheelAngle(), before);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(Enabled(p));
}

TEST_F(TurnPanelTest, ACoinSpinStopsOnTheSectorItPaysAndWaitsForTheNotice) {
    BrawnManager::Instance().setCoins(500);
    TurnPanel* p = Open();
    p->coinDrawBtn->Press();
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Disabled(p));
    Frames(60);
    p->PlayTurn();  // a tap that got through anyway: no second charge, no second spin
    p->AdPlayTurn();
    EXPECT_EQ(host->CountOf("TestADShowVideo"), 0);
    SpinTime();
    ASSERT_EQ(notices.size(), 1u);
    const TurnPanel::Prize prize = TurnPanel::PrizeOf(p->dwId);
    EXPECT_EQ(notices[0].type, prize.type);
    EXPECT_EQ(notices[0].count, prize.amount);
    EXPECT_EQ(SectorUnderPointer(p), p->dwId) << "the wheel shows the prize it paid";
    EXPECT_NEAR(Mod360(p->wheelAngle()), 45.f * (p->dwId - 1), 0.01f);
    EXPECT_LT(p->wheelAngle(), -360.f * 4) << "more than four full clockwise turns";
    EXPECT_EQ(prize.type == 1 ? Coins() : Brawns(), prize.amount);

    Frames(30);
    EXPECT_TRUE(Disabled(p)) << "the buttons wait for the notice";
    EXPECT_FALSE(p->Drawflag);
    CloseNotice();
    EXPECT_TRUE(Enabled(p));
    EXPECT_TRUE(p->Drawflag);
    EXPECT_EQ(homeRefreshes, 2) << "after paying the price and after the notice";
}

// The wheel keeps turning from where it stopped: every spin, from any start, ends on its sector.
TEST_F(TurnPanelTest, EverySpinEndsOnItsSectorAndOnlySectorsOneToSevenComeUp) {
    BrawnManager::Instance().setCoins(500 * 700);
    TurnPanel* p = Open();
    engine::Time::setTimeScale(100);  // a spin in a few frames; the draws are the same
    std::map<int, int> seen;
    for (int i = 0; i < 700; ++i) {
        p->PlayTurn();
        Frames(4);
        ASSERT_EQ(openNotices(), 1u) << "spin " << i;
        ASSERT_EQ(SectorUnderPointer(p), p->dwId) << "spin " << i;
        ++seen[p->dwId];
        CloseNotice();
    }
    engine::Time::setTimeScale(1);
    EXPECT_EQ(seen.count(8), 0u) << "4 stamina is never paid";
    for (int sector = 1; sector <= 7; ++sector) {
        EXPECT_GT(seen[sector], 60) << sector;  // 100 expected each
        EXPECT_LT(seen[sector], 140) << sector;
    }
}

TEST_F(TurnPanelTest, AFailedVideoDoesNotSpin) {
    TurnPanel* p = Open();
    p->adDrawBtn->Press();
    EXPECT_EQ(host->ParametersOf("TestADShowVideo"), (std::vector<std::string>{"Draws"}));
    AnswerVideo(false);
    SpinTime();
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(host->ParametersOf("ADShowAlert").back(), "Lottery failed!");
    EXPECT_TRUE(Enabled(p));
}

TEST_F(TurnPanelTest, AWatchedVideoSpinsFiveTimesEachAfterTheLastNoticeIsClosed) {
    TurnPanel* p = Open();
    p->adDrawBtn->Press();
    AnswerVideo(true);
    AnswerVideo(true);  // the host repeating itself pays no second series
    int coins = 0, brawns = 0;
    for (int spin = 0; spin < 5; ++spin) {
        SpinTime();
        ASSERT_EQ(openNotices(), 1u) << "spin " << spin;
        EXPECT_EQ(SectorUnderPointer(p), p->dwId);
        (notices.back().type == 1 ? coins : brawns) += notices.back().count;
        SpinTime();
        EXPECT_EQ(openNotices(), 1u) << "the next spin waits for the notice";
        EXPECT_TRUE(Disabled(p)) << "no button during the series";
        CloseNotice();
        Frames(1);
    }
    SpinTime();
    EXPECT_EQ(notices.size(), 5u);
    EXPECT_TRUE(Enabled(p));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Brawns(), brawns);
}

TEST_F(TurnPanelTest, SpinsWonByVideoAreOwedEvenIfTheWheelWasClosed) {
    TurnPanel* p = Open();
    p->AdPlayTurn();
    ui().HidePanel<TurnPanel>();
    Frames(45);
    ASSERT_EQ(ui().panelDic.count("TurnPanel"), 0u);
    AnswerVideo(true);
    ASSERT_EQ(ui().panelDic.count("TurnPanel"), 1u) << "the wheel opens again";
    for (int spin = 0; spin < 5; ++spin) {
        SpinTime();
        ASSERT_EQ(openNotices(), 1u);
        CloseNotice();
    }
    EXPECT_EQ(notices.size(), 5u);
}

}  // namespace
}  // namespace toyfront
