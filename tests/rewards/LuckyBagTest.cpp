// The two lucky-bag challenges as the host starts them: the game frozen while they are open and
// given back its own time scale after, the tap targets, the drain, the rain, and a reward only
// after a watched video.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/panels/FDPanel.h"
#include "game/panels/FDYPanel.h"
#include "game/panels/LuckyBagReward.h"
#include "game/panels/PromotionPause.h"
#include "game/panels/PromotionStartup.h"
#include "game/panels/RainAnime.h"
#include "tests/rewards/RewardFixture.h"

namespace toyfront {
namespace {

using engine::Time;

class LuckyBagTest : public test::RewardFixture {
protected:
    // The promotion handling must be installed before a test sends its first offer.
    LuckyBagTest() { PromotionStartup::Install(); }
    // The time scale is global, so a test that stops while the game is frozen would otherwise hand
    // that on to the next test.
    ~LuckyBagTest() override { Time::setTimeScale(1); }

    // The host offers a promotion; the next frames create its object and open its panel.
    template <class T>
    T* Offer(const char* type) {
        host->Send("callAcceptOperate", type);
        Frames(3);
        // The result is null both when no panel opened under T's key and when the one found is not
        // a T, so callers assert on it before use.
        auto it = ui().panelDic.find(UIManager::PanelKey<T>());
        return it == ui().panelDic.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    // A panel stays in panelDic while its exit is running, so being listed is not enough: one that
    // is hiding counts as gone.
    bool Live(const std::string& key) {
        auto it = ui().panelDic.find(key);
        return it != ui().panelDic.end() && it->second && !it->second->hiding();
    }
    // Turns seconds into frames at 60 a second. Adding a half rounds to the nearest frame, because
    // the cast alone would cut off a fraction: 1.3 s gives 78 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(LuckyBagTest, RandomPropsFreezesTheGameAndAskesForTheVideoAtItsTarget) {
    FDPanel* p = Offer<FDPanel>("Random props");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_NE(engine::GameObject::FindWithTag("FD"), nullptr);
    EXPECT_GE(p->btnMax, 3);
    EXPECT_LE(p->btnMax, 7);
    EXPECT_EQ(p->fdBtnText->text(), "OPEN");
    EXPECT_TRUE(p->FdTypeObj[p->fdIndex]->activeSelf());

    host->ClearCalls();
    // Stops one tap short of the drawn target: with a target of 5, four taps each give a vibration
    // and a sound but no video. No frame passes between the taps, so the bar has no time to drain.
    for (int i = 0; i < p->btnMax - 1; ++i) p->openBtn->Press();
    EXPECT_EQ(host->CountOf("ADShowVideo"), 0);
    EXPECT_EQ(host->CountOf("onVibrateShort"), p->btnMax - 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sounds/FDBtn"), p->btnMax - 1);
    p->openBtn->Press();
    EXPECT_EQ(host->ParametersOf("ADShowVideo"), (std::vector<std::string>{"Random props"}));
    EXPECT_EQ(host->CountOf("TestADShowVideo"), 0) << "the shell gets the plain operation";
    p->openBtn->Press();  // a tap during the exit asks for nothing more
    EXPECT_EQ(host->CountOf("ADShowVideo"), 1);
    EXPECT_EQ(Time::timeScale(), 1.f) << "closed at once, before the answer";
    Frames(45);
    EXPECT_FALSE(Live("FDPanel"));
    EXPECT_EQ(engine::GameObject::FindWithTag("FD"), nullptr);

    AnswerVideo(true);
    AnswerVideo(true);
    ASSERT_EQ(notices.size(), 1u) << "one reward, however often the host answers";
    // Balances start at zero, so the balance of the paid type must equal the amount on the notice.
    // It is already credited before the notice is closed.
    EXPECT_EQ(notices[0].type == 1 ? Coins() : Brawns(), notices[0].count);
    CloseNotice();
    EXPECT_EQ(homeRefreshes, 1);
}

TEST_F(LuckyBagTest, NoRewardWithoutAWatchedVideo) {
    FDPanel* p = Offer<FDPanel>("Random props");
    // Seven is the highest target that can be drawn, so seven taps reach it whatever the draw was.
    // Taps beyond a lower target have no effect.
    for (int i = 0; i < 7; ++i) p->onBtn();
    AnswerVideo(false);
    Frames(10);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Brawns(), 0);
}

TEST_F(LuckyBagTest, TapTargetsAreThreeToSevenAndEveryOpeningDrawsAgain) {
    std::set<int> targets;
    // With five equally likely targets, a given one is missed in 40 openings about once in 7500
    // runs (0.8 to the 40th power). The fixture also seeds the generator with a fixed number, so
    // the draws repeat from run to run.
    for (int i = 0; i < 40; ++i) {
        FDPanel* p = Offer<FDPanel>("Random props");
        ASSERT_NE(p, nullptr);
        targets.insert(p->btnMax);
        ui().HidePanel<FDPanel>();
        Frames(45);
    }
    EXPECT_EQ(targets, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST_F(LuckyBagTest, TheBarDrainsOneTapASecondInRealTimeAndNeverBelowZero) {
    FDPanel* p = Offer<FDPanel>("Random props");
    // The highest target keeps these four taps from completing the challenge, which would close
    // the panel.
    p->btnMax = 7;
    for (int i = 0; i < 4; ++i) {
        p->onBtn();
        // A tap adds 1 and the following second drains it again, so the level goes from 1 to 0 and
        // back to 1. The tolerance leaves room for the drain of a few frames.
        EXPECT_NEAR(p->btnNum, 1.f, 0.15f) << "tapping once a second holds the level";
        Seconds(1);
    }
    // The last tap has drained by now, so three more seconds would take the level to about -3 if
    // it were not held at zero.
    Seconds(3);
    EXPECT_EQ(p->btnNum, 0.f);
    EXPECT_EQ(p->fdSlider->value(), 0.f);
    EXPECT_EQ(Time::timeScale(), 0.f) << "the game stayed frozen all along";
}

TEST_F(LuckyBagTest, TheCloseButtonWaitsFiveRealSecondsAndClosesWithoutVideo) {
    for (const char* type : {"Random props", "Lucky bag rain"}) {
        SCOPED_TRACE(type);
        host->Send("callAcceptOperate", type);
        Frames(3);
        // Taking the first entry works because a single panel is open: the check at the end of
        // each pass makes sure panelDic is empty before the next offer.
        BasePanel* p = ui().panelDic.begin()->second.get();
        engine::Button* close = std::string(type) == "Random props"
                                    ? static_cast<FDPanel*>(p)->closeBtn.get()
                                    : static_cast<FDYPanel*>(p)->closeBtn.get();
        // The three frames after the offer count as well, which makes about 4.85 s, just under the
        // five. The next 1.5 s pass that mark and leave over a second for the button to grow to
        // full size.
        Seconds(4.8f);
        EXPECT_EQ(close->transform()->localScale().x, 0.f) << "still hidden, though the game is frozen";
        Seconds(1.5f);
        EXPECT_NEAR(close->transform()->localScale().x, 1.f, 0.01f);
        host->ClearCalls();
        close->Press();
        Frames(45);
        EXPECT_TRUE(ui().panelDic.empty());
        EXPECT_EQ(host->CountOf("ADShowVideo"), 0);
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

// A challenge over a paused battle or over the slow motion of a decided one hands the game back
// as it found it.
TEST_F(LuckyBagTest, ClosingGivesBackTheTimeScaleTheGameHad) {
    // The three values are normal speed, slow motion and a pause. Giving back a plain 1 would pass
    // for the first and fail for the other two.
    for (float before : {1.f, 0.5f, 0.f}) {
        Time::setTimeScale(before);
        FDPanel* p = Offer<FDPanel>("Random props");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Time::timeScale(), 0.f);
        for (int i = 0; i < 7; ++i) p->onBtn();
        EXPECT_EQ(Time::timeScale(), before);
        AnswerVideo(true);
        EXPECT_EQ(Time::timeScale(), before) << "the reward does not unpause";
        Time::setTimeScale(1);
        Frames(45);
    }
    // A depth of zero after three rounds shows that each freeze was matched by one release.
    EXPECT_EQ(PromotionPause::depth(), 0);
}

TEST_F(LuckyBagTest, TheRainDropsAButtonEveryFewTenthsAndEachFallsItsDistance) {
    for (bool diagonal : {false, true}) {
        SCOPED_TRACE(diagonal ? "diagonal" : "vertical");
        FDYPanel* p = Offer<FDYPanel>("Lucky bag rain");
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->OpenForm->activeSelf());
        EXPECT_FALSE(p->FDYForm->activeSelf());
        p->btnMax = 7;
        RainAnime* rain = p->rainAnime.get();
        // The direction is set before the press that starts the rain, so that it holds from the
        // first button on.
        rain->DownType = diagonal;
        p->openBtn->Press();
        EXPECT_TRUE(p->FDYForm->activeSelf());
        Frames(1);
        ASSERT_EQ(rain->buttons.size(), 1u);
        engine::GameObject* first = rain->buttons[0].get();
        const engine::Vector3 start = first->transform()->position();
        // The fall is 1400 canvas units, while positions are read in world units. The canvas scale
        // converts the distance and the tolerance alike.
        const float scale = UIManager::Instance().Canvas()->lossyScale().y;
        EXPECT_GE(first->transform()->localScale().x, 0.8f);
        EXPECT_LE(first->transform()->localScale().x, 1.2f);
        Seconds(0.9f);
        // About 0.92 s have passed, so buttons dropped at 0, 0.4 and 0.8 s are there and none has
        // finished its fall yet.
        EXPECT_EQ(rain->buttons.size(), 3u) << "one every 0.4 s; the quickest fall takes 1 s";
        // The reference turns false once the object is destroyed, which ends the loop below. The
        // raw pointer cannot tell and must not be used after that.
        engine::Ref<engine::GameObject> watch(first);
        // Follow the first one to its end.
        engine::Vector3 last = start;
        while (watch) {
            // The position is noted before each frame, so the last one may be a frame short of the
            // end. At 1400 units in one second a frame covers about 23, which the tolerance of 30
            // allows for.
            last = watch->transform()->position();
            Frames(1);
        }
        EXPECT_NEAR(last.y, start.y - 1400 * scale, 30 * scale);
        EXPECT_NEAR(last.x, diagonal ? start.x - 1400 * scale : start.x, 30 * scale);
        // This copy of the references is taken before the panel closes, so the buttons can still
        // be checked without going through the rain object.
        std::vector<engine::Ref<engine::GameObject>> falling = rain->buttons;
        ASSERT_FALSE(falling.empty());
        ui().HidePanel<FDYPanel>();
        Frames(1);
        for (auto& b : falling) EXPECT_FALSE(b) << "closing the panel takes its rain with it";
        Frames(45);
    }
}

TEST_F(LuckyBagTest, TappingRainButtonsToTheTargetClearsTheRainAndClosesBeforeTheAnswer) {
    FDYPanel* p = Offer<FDYPanel>("Lucky bag rain");
    p->btnMax = 3;
    p->openBtn->Press();
    // By 1.3 s four buttons have dropped, at 0, 0.4, 0.8 and 1.2 s. Even if the first has already
    // landed, three remain for the three taps.
    Seconds(1.3f);
    RainAnime* rain = p->rainAnime.get();
    ASSERT_GE(rain->buttons.size(), 3u);
    host->ClearCalls();
    for (int i = 0; i < 2; ++i) {
        // The front is read again on each turn because a tapped button leaves the list. The
        // reference b outlives it and shows that it was destroyed.
        engine::Ref<engine::GameObject> b = rain->buttons.front();
        b->GetComponent<engine::Button>()->Press();
        Frames(1);
        EXPECT_FALSE(b) << "a tapped button goes at once";
    }
    EXPECT_EQ(p->btnNum, 2);
    // The list is copied before the third tap, since that tap reaches the target and clears the
    // rain.
    std::vector<engine::Ref<engine::GameObject>> falling = rain->buttons;
    rain->buttons.front()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(host->ParametersOf("ADShowVideo"), (std::vector<std::string>{"Lucky bag rain"}));
    Frames(1);
    for (auto& b : falling) EXPECT_FALSE(b) << "every rain button is cleared";
    EXPECT_FALSE(Live("FDYPanel"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    Frames(45);
    EXPECT_EQ(engine::GameObject::FindWithTag("FDY"), nullptr);
    AnswerVideo(true);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(LuckyBagTest, TheCountdownEndsTheRainWithoutAVideo) {
    FDYPanel* p = Offer<FDYPanel>("Lucky bag rain");
    p->openBtn->Press();
    RainAnime* rain = p->rainAnime.get();
    // The countdown starts at 20, so 10 must be left after ten seconds. The further 10.5 s bring
    // the total to 20.5 s, just past its end, after which rain is no longer used.
    Seconds(10);
    EXPECT_EQ(rain->timeText->text(), "10");
    host->ClearCalls();
    Seconds(10.5f);
    EXPECT_FALSE(Live("FDYPanel"));
    EXPECT_EQ(host->CountOf("ADShowVideo"), 0);
    EXPECT_EQ(Time::timeScale(), 1.f);
    Frames(45);
    EXPECT_TRUE(ui().panelDic.empty());
}

TEST_F(LuckyBagTest, EachOfTheSixRewardsComesUpAboutOnceInSix) {
    std::map<std::pair<int, int>, int> seen;
    for (int i = 0; i < 1200; ++i) {
        const LuckyBagReward::Outcome o = LuckyBagReward::Grant();
        ++seen[{o.type, o.amount}];
    }
    const std::pair<int, int> all[] = {{1, 100}, {2, 1}, {1, 200}, {2, 2}, {1, 300}, {2, 3}};
    // This must come before the loop below: seen[o] adds an entry of zero for a missing reward,
    // which would hide a wrong count of distinct outcomes.
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& o : all) {
        // Each reward is expected 1200 / 6 = 200 times with a standard deviation of about 13, so
        // the limits of 60 either way lie more than four deviations out.
        EXPECT_GT(seen[o], 140) << o.first << " " << o.second;  // 200 expected
        EXPECT_LT(seen[o], 260) << o.first << " " << o.second;
    }
    // None of the 1200 notices was closed, so equal sums show that each reward is credited when
    // granted and announced with the same amount.
    EXPECT_EQ(Coins(), Paid(1));
    EXPECT_EQ(Brawns(), Paid(2)) << "stamina rewards are not capped";
}

}  // namespace
}  // namespace toyfront
