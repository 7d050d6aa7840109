// The reward wheel: the weighted draw, and spins in the classic menu scene as the player makes
// them, from the menu button to the paid prize.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/plugins/PluginContent.h"
#include "game/plugins/PluginMenuPanels.h"
#include "game/plugins/RewardSpinScript.h"
#include "game/plugins/RewardSpinUIHandler.h"
#include "game/plugins/SpinWheel.h"
#include "game/plugins/SpinWheelArt.h"
#include "game/plugins/SpinWheelSetup.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Checks the prize draw on small tables without a scene, then plays whole spins in the menu scene
// and compares the drawn prize with the wheel's angle, its picture, the payout and the pop-up. The
// prize is fixed when a spin starts and paid only when the wheel stops, so the tests read
// itemNumber right after the start and step frames until spinning turns false. Table gives the
// prizes rising payouts with the given weights: Table({10, 0, 30}) pays 20, 30 and 40 coins.
SpinWheelSetup Table(std::initializer_list<int> chances) {
    SpinWheelSetup s;
    int coins = 10;
    for (int c : chances) s.rewardsList.push_back({coins += 10, c});
    return s;
}

// Pearson's statistic of observed counts against the expected shares.
double ChiSquare(const std::vector<int>& observed, const std::vector<double>& shares, int draws) {
    double chi = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double e = shares[i] * draws;
        // A share of 0 cannot be divided by. One hit on such a prize is impossible under the
        // expected weights, so it returns a value beyond the bounds used here; no hits add
        // nothing.
        if (e == 0) {
            if (observed[i] != 0) return 1e9;
            continue;
        }
        // With shares 0.25 and 0.75, 400 draws and counts 110 and 290, the terms are 100/100 and
        // 100/300, about 1.33 in total.
        chi += (observed[i] - e) * (observed[i] - e) / e;
    }
    return chi;
}

TEST(SpinWheelSetupTest, ADrawLandsOnThePrizeWhoseWeightCoversIt) {
    // The weights cover draws 0 to 9 for prize 0, nothing for prize 1, and 10 to 39 for prize 2.
    // Draws outside 0 to 39 fall back to prize 0.
    const SpinWheelSetup s = Table({10, 0, 30});
    struct Case {
        int draw, item;
    } cases[] = {{0, 0}, {9, 0}, {10, 2}, {39, 2}, {40, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(s.ItemForDraw(c.draw), c.item) << c.draw;
    EXPECT_EQ(s.GetTotalChanceSum(), 40);
    EXPECT_EQ(Table({0, 0}).ItemForDraw(0), 0) << "all weights 0";
}

TEST(SpinWheelSetupTest, RewardsClampTheirIndex) {
    const SpinWheelSetup s = Table({1, 1, 1});
    // Below the range the first prize's 20 coins are returned, above it the last one's 40.
    EXPECT_EQ(s.GetReward(-1), 20);
    EXPECT_EQ(s.GetReward(1), 30);
    EXPECT_EQ(s.GetReward(99), 40);
    // An empty table has no prize to clamp to and pays 0.
    EXPECT_EQ(SpinWheelSetup{}.GetReward(0), 0);
}

TEST(SpinWheelSetupTest, ManyDrawsFollowTheWeights) {
    engine::Runtime rt;
    // The fixed seed makes the draws repeatable, so the statistical bounds give the same verdict
    // on every run.
    engine::Random::InitState(2024);
    // The shipped table: a wrong weighting (uniform, or off by one prize) fails the bound.
    const SpinWheelSetup s = PluginContent::Current().wheel;
    const int n = static_cast<int>(s.rewardsList.size());
    constexpr int kDraws = 40000;
    std::vector<int> seen(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < kDraws; ++i) ++seen[static_cast<std::size_t>(s.GetRandItem())];
    std::vector<double> weighted, uniform;
    for (const RewardItem& r : s.rewardsList) {
        weighted.push_back(static_cast<double>(r.chance) / s.GetTotalChanceSum());
        uniform.push_back(1.0 / n);
    }
    // 7 degrees of freedom: 24.3 is exceeded by chance once in a thousand runs.
    EXPECT_LT(ChiSquare(seen, weighted, kDraws), 24.3);
    EXPECT_GT(ChiSquare(seen, uniform, kDraws), 24.3) << "the bound tells the weighting from a uniform draw";
    // Rotates the shares by one place, so a, b, c becomes b, c, a and each prize is measured
    // against its neighbour's weight.
    std::vector<double> shifted(weighted.begin() + 1, weighted.end());
    shifted.push_back(weighted.front());
    EXPECT_GT(ChiSquare(seen, shifted, kDraws), 24.3) << "and from weights moved by one prize";

    // Lopsided on purpose: if the weights still counted, prize 1 would take 50 of 53 draws instead
    // of a quarter. Four prizes leave 3 degrees of freedom, hence the lower bound of 16.3.
    SpinWheelSetup even = Table({1, 50, 1, 1});
    even.useChances = false;
    std::vector<int> flat(4, 0);
    for (int i = 0; i < kDraws; ++i) ++flat[static_cast<std::size_t>(even.GetRandItem())];
    EXPECT_LT(ChiSquare(flat, {0.25, 0.25, 0.25, 0.25}, kDraws), 16.3) << "weights off: every prize alike";
}

class RewardSpinSceneTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        Start(rt);
        LoadMenu();
        // These objects belong to the menu scene, so they can be fetched only after LoadMenu; the
        // pointers do not own them.
        wheel = SpinWheel::instance();
        script = RewardSpinScript::instance();
        ui = RewardSpinUIHandler::instance();
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(script, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    // A null object counts as not shown.
    static bool On(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    void TearDown() override { Stop(); }
    engine::GameObject* Panel() const { return mc->rewardSpinGO.get(); }
    void OpenWheel() {
        Click(ButtonNamed(PluginMenuPanels::kWheelButton));
        // A fatal failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Panel()->activeInHierarchy());
    }
    // Runs frames until the wheel stops; returns the seconds it turned.
    float RunSpin() {
        const float t0 = engine::Time::time();
        // The cap of 1800 frames, 30 seconds at 60 frames a second, ends the loop even if the
        // wheel never stops, so callers check spinning or the resting place afterwards.
        for (int i = 0; i < 60 * 30 && wheel->spinning; ++i) rt.RunFrames(1);
        return engine::Time::time() - t0;
    }

    engine::Runtime rt;
    SpinWheel* wheel = nullptr;
    RewardSpinScript* script = nullptr;
    RewardSpinUIHandler* ui = nullptr;
};

TEST_F(RewardSpinSceneTest, ASpinStopsOnThePrizeItPaysAndShowsItsPopUp) {
    pd->setGold(500);
    OpenWheel();
    Click(ButtonNamed("SpinBtn"));
    ASSERT_TRUE(wheel->spinning);
    EXPECT_FALSE(ui->spinBtn.get()->interactable());
    // Remembered before the wheel turns, so the later checks compare the outcome with the draw
    // made at the start.
    const int drawn = wheel->itemNumber;
    const int coins = script->spinWheelSetup.GetReward(drawn);
    EXPECT_EQ(pd->gold(), 500) << "nothing is paid before the wheel stops";
    RunSpin();
    ASSERT_FALSE(wheel->spinning);
    EXPECT_EQ(wheel->ItemAtAngle(wheel->angle()), drawn) << "the wheel shows the prize it pays";
    // The wheel's own angle arithmetic and the drawn picture are asked separately, because the two
    // could disagree about which sector is on top.
    EXPECT_EQ(
        SpinWheelArt::SectorAt(static_cast<int>(script->spinWheelSetup.rewardsList.size()), wheel->angle()),
        drawn)
        << "and the picture has that prize's sector under the pointer";
    EXPECT_EQ(script->itemNumber, drawn);
    EXPECT_EQ(pd->gold(), 500 + coins);
    EXPECT_EQ(TextOf(mc->moneyTexts[0]), std::to_string(500 + coins)) << "the menu's coin label follows";
    // Exactly one pop-up may show. A 50 coin prize gives 550 gold and the winning pop-up; a prize
    // of 0 leaves 500 and shows the other.
    EXPECT_EQ(On(ui->popupWin.get()), coins > 0);
    EXPECT_EQ(On(ui->popupLose.get()), coins == 0);
}

TEST_F(RewardSpinSceneTest, EverySeedLandsOnItsPrizeWithSevenAndWithTwentyFivePrizes) {
    OpenWheel();
    // An even split gives about 51.43 degrees per prize for 7, which is not a whole number, and
    // narrow sectors of 14.4 degrees for 25.
    for (int prizes : {7, 25}) {
        SpinWheelSetup setup;
        // Prize 3 pays nothing and the others pay 10, 20, 30, 50 and so on. The weights cycle
        // through 1, 2, 3, so no prize is ruled out of the draw.
        for (int i = 0; i < prizes; ++i) setup.rewardsList.push_back({i == 3 ? 0 : 10 * (i + 1), 1 + i % 3});
        setup.speed = 1;
        script->spinWheelSetup = setup;
        // The wheel must be set up again after the table is replaced, before a spin relies on the
        // new number of prizes.
        wheel->SetupWheel();
        for (int seed = 0; seed < 12; ++seed) {
            SCOPED_TRACE(std::to_string(prizes) + " prizes, seed " + std::to_string(seed));
            engine::Random::InitState(static_cast<std::uint64_t>(seed));
            // Started directly, because the button allows one spin per visit. The loop does not
            // turn the wheel back between seeds.
            wheel->StartSpin();
            RunSpin();
            EXPECT_EQ(wheel->ItemAtAngle(wheel->angle()), wheel->itemNumber);
            EXPECT_EQ(SpinWheelArt::SectorAt(prizes, wheel->angle()), wheel->itemNumber);
            // Distance from the prize's own angle, brought into 0 to 360; the added 720 keeps
            // fmod's argument positive. Stopping 0.02 degrees short gives 359.98, which is why
            // both ends of the range are accepted.
            const float a =
                std::fmod(wheel->angle() - wheel->anglePerItem * wheel->itemNumber + 720.f, 360.f);
            EXPECT_TRUE(a < 0.05f || a > 359.95f) << "centred on its sector, off by " << a;
        }
    }
}

TEST_F(RewardSpinSceneTest, TheSpinTimeAndTheWhirrsPitchFollowTheirCurves) {
    // A reference, so the changes reach the script's own table; they are made before the click
    // that starts the spin.
    SpinWheelSetup& setup = script->spinWheelSetup;
    setup.spinDurationMin = 2;
    setup.spinDurationMax = 3;
    setup.speed = 2;
    OpenWheel();
    engine::AudioSource* whirr = wheel->soundWheel.get();
    ASSERT_NE(whirr, nullptr);
    ASSERT_NE(whirr->clip(), nullptr);
    Click(ButtonNamed("SpinBtn"));
    ASSERT_TRUE(wheel->spinning);
    // With bounds 2 and 3 the unit must be 2: the upper bound is not drawn.
    EXPECT_EQ(wheel->randomTime, 2);
    EXPECT_TRUE(whirr->isPlaying());
    EXPECT_TRUE(whirr->loop());
    const float start = engine::Time::time();
    std::vector<float> pitches;
    for (int frame = 0; frame < 600 && wheel->spinning; ++frame) {
        rt.RunFrames(1);
        // The frame that stops the wheel also ends the whirr, so its pitch is not compared.
        if (!wheel->spinning) break;
        // The pitch set in a frame belongs to the timer after that frame's step.
        const float t = (engine::Time::time() - start) / 10.f;
        // The curve is read at the elapsed share of the 10 second spin: after 2.5 seconds t is
        // 0.25.
        EXPECT_NEAR(whirr->pitch(), wheel->animationCurveSound.Evaluate(t), 0.02f) << "frame " << frame;
        pitches.push_back(whirr->pitch());
    }
    EXPECT_NEAR(engine::Time::time() - start, 10.f, 0.05f) << "5 seconds per unit, unit 2";
    // Also guards the two checks below, which need a list that is not empty.
    ASSERT_GT(pitches.size(), 500u);
    EXPECT_GT(*std::max_element(pitches.begin(), pitches.end()), 1.5f) << "it whirrs up";
    EXPECT_LT(pitches.back(), 0.5f) << "and winds down before it stops";
    EXPECT_FALSE(whirr->isPlaying());
    // The 1440 degrees are four whole turns and vanish in fmod, leaving the prize's own angle.
    const float turned = 720.f * 2 + wheel->anglePerItem * wheel->itemNumber;
    EXPECT_NEAR(wheel->angle(), std::fmod(turned, 360.f), 0.05f);
}

TEST_F(RewardSpinSceneTest, TheTitleFormatFollowsThePrizeAndAZeroPrizeShowsTheOtherPopUp) {
    struct Case {
        int id, count;
        const char* title;  // empty: the no-prize pop-up
    } cases[] = {{0, 1000, "JACKPOT! 1000 COINS!"},
                 {1, 50, "YOU WON 50 COINS!"},
                 {7, 100, "YOU WON 100 COINS!"},
                 {2, 0, ""}};
    OpenWheel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Called without a spin, one case after another, so each call must also hide the pop-up
        // the previous case left open.
        ui->SetReward(c.id, c.count);
        EXPECT_EQ(On(ui->popupWin.get()), c.count > 0);
        EXPECT_EQ(On(ui->popupLose.get()), c.count == 0);
        if (c.count > 0) {
            EXPECT_EQ(TextOf(ui->textTitle), c.title);
            EXPECT_EQ(TextOf(ui->textCount), std::to_string(c.count));
        }
    }
    // The menu is already loaded in English; the next SetReward has to pick up the change by
    // itself.
    LanguageManager::mLanguage = Language::Chinese;
    ui->SetReward(1, 50);
    EXPECT_EQ(TextOf(ui->textTitle), "你赢得了 50 金币!");
}

TEST_F(RewardSpinSceneTest, WhileTheWheelTurnsNothingStopsItOrStartsAnother) {
    pd->setGold(200);
    OpenWheel();
    Click(ButtonNamed("SpinBtn"));
    ASSERT_TRUE(wheel->spinning);
    const int item = wheel->itemNumber, unit = wheel->randomTime;
    // A start during a spin must be ignored; a second draw could change the prize or the duration.
    wheel->StartSpin();
    EXPECT_EQ(wheel->itemNumber, item);
    EXPECT_EQ(wheel->randomTime, unit);
    // The same call pays kEarnedCoins further down, once the panel is closed.
    mc->GetEarnedMoney();
    EXPECT_EQ(pd->gold(), 200) << "no free coins while the wheel is open";
    ui->OnCloseClick();
    EXPECT_TRUE(Panel()->activeInHierarchy()) << "closing would lose the prize";
    RunSpin();
    const int paid = script->spinWheelSetup.GetReward(item);
    EXPECT_EQ(pd->gold(), 200 + paid) << "paid once";

    // Closing: the pop-up first, then the panel.
    ui->OnCloseClick();
    EXPECT_FALSE(On(ui->popupWin.get()));
    EXPECT_FALSE(On(ui->popupLose.get()));
    EXPECT_TRUE(Panel()->activeInHierarchy());
    ui->OnCloseClick();
    EXPECT_FALSE(Panel()->activeInHierarchy());
    mc->GetEarnedMoney();
    EXPECT_EQ(pd->gold(), 200 + paid + MenuController::kEarnedCoins);

    // One spin per visit: the reopened panel keeps its spin button off.
    OpenWheel();
    EXPECT_FALSE(ui->spinBtn.get()->interactable());
    // The button is not interactable, so this click must have no effect.
    Click(ButtonNamed("SpinBtn"));
    EXPECT_FALSE(wheel->spinning);
}

}  // namespace
}  // namespace toyfront
