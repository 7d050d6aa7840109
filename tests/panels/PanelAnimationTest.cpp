// The panel animations: the entrance on the unscaled clock, the exit whose fade waits for the
// game clock, the button pop-in, and the button widgets.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "game/panels/ButtonAnime.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/GameButton.h"

namespace toyfront::test {
namespace {

using engine::Vector3;

// Steps the frame loop by exact counts and checks scale, alpha and position where a tween should
// have got to by then. The point is which clock moves what: the entrance, the exit's drop and
// shrink and the hover growth go on at time scale 0, while the exit fade and the button pop-in
// stand still. UIManager drops a hidden panel only when its fade ends, so a frozen game also keeps
// it registered. Loops over rows need a new panel each time, so the old one must be gone from the
// registry first.
class PanelAnimationTest : public PanelFixture {
protected:
    static float ScaleOf(const BasePanel* p) { return p->formTransForm->transform()->localScale().x; }
};

TEST_F(PanelAnimationTest, EntranceRunsOnTheUnscaledClock) {
    // At 1/60 s a frame: 0.1 s is frame 6, the fade's 0.3 s frame 18, the pop's 0.32 s frame 20.
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale == 0 ? "paused" : "running");
        // Set before ShowPanel, so in the paused row the whole entrance runs while game time
        // stands still.
        engine::Time::setTimeScale(timeScale);
        ProbePanel* p = ui().ShowPanel<ProbePanel>();
        ASSERT_NE(p, nullptr);
        // No frame has run yet, so ShowPanel itself must already have both groups at 0 when it
        // returns.
        EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 0.f);
        EXPECT_FLOAT_EQ(p->panelCanvasGroup->alpha(), 0.f);
        Frames(6);
        EXPECT_NEAR(ScaleOf(p), 1.5f, 1e-4f) << "the pop up";
        EXPECT_GT(p->canvasGroup->alpha(), 0.f);
        EXPECT_LT(p->canvasGroup->alpha(), 1.f);
        Frames(12);
        EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 1.f);
        EXPECT_FLOAT_EQ(p->panelCanvasGroup->alpha(), 1.f);
        EXPECT_LT(ScaleOf(p), 1.f) << "on the way down to 0.8 and back";
        // 6 + 12 + 2 = 20 frames are 0.333 s, the first frame past the pop's 0.32 s; frame 19, at
        // 0.317 s, would be too early.
        Frames(2);
        EXPECT_FLOAT_EQ(ScaleOf(p), 1.f);
        EXPECT_EQ(p->formTransForm->transform()->localPosition(), Vector3::zero());
        EXPECT_TRUE(p->gameObject()->activeInHierarchy());

        // Tidy up for the next row: gone at once, not through the (scaled) exit.
        engine::Object::DestroyImmediate(p->gameObject());
        ui().panelDic.clear();
    }
}

TEST_F(PanelAnimationTest, ExitFadeFollowsTheGameClock) {
    // lastFrameShown is one short of the frame that ends the fade: 0.5 s takes 30 frames at scale
    // 1 and 60 at scale 0.5, hence 29 and 59. At scale 0 no count ends it, and 600 frames are
    // simply a long wait.
    struct Row {
        float timeScale;
        int lastFrameShown;  // frames after HidePanel during which the panel is still registered
        const char* why;
    } rows[] = {
        {1.f, 29, "0.5 s at full speed"},
        {0.5f, 59, "the slowed end of a battle doubles it"},
        {0.f, 600, "a frozen game keeps the panel until time runs again"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // The row before may have left the clock slowed; every row opens its panel at full speed
        // and changes the scale only for the exit.
        engine::Time::setTimeScale(1);
        ProbePanel* p = ui().ShowPanel<ProbePanel>();
        Frames(30);
        engine::Time::setTimeScale(r.timeScale);
        ui().HidePanel<ProbePanel>();
        Frames(r.lastFrameShown);
        ASSERT_EQ(ui().panelDic.count("ProbePanel"), 1u);
        EXPECT_TRUE(p->gameObject()->activeSelf());
        // The drop and the shrink are unscaled: done after 0.5 s whatever the game clock does.
        if (r.lastFrameShown >= 30) {
            EXPECT_FLOAT_EQ(p->formTransForm->transform()->localPosition().y, -1100.f);
            EXPECT_FLOAT_EQ(ScaleOf(p), 0.f);
        }
        // The frozen row begins its fade only here. After 29 running frames it too is one frame
        // short, so the shared last step below fits all three rows.
        if (r.timeScale == 0) {
            EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 1.f) << "the fade has not begun";
            engine::Time::setTimeScale(1);
            Frames(29);
            ASSERT_EQ(ui().panelDic.count("ProbePanel"), 1u);
        }
        // Taken before the last frame, because p must not be used once that frame has destroyed
        // the panel.
        engine::Ref<ProbePanel> ref(p);
        Frames(1);
        EXPECT_EQ(ui().panelDic.count("ProbePanel"), 0u);
        EXPECT_FALSE(ref) << "destroyed at the end of the frame its fade ended";
    }
}

TEST_F(PanelAnimationTest, ExitMovesFromTheCentreAndRunsTheCallbackAfterDeactivating) {
    ProbePanel* p = ui().ShowPanel<ProbePanel>();
    Frames(30);
    bool activeWhenCalled = true;
    int calls = 0;
    // Called on the panel and not through UIManager, so the panel is deactivated but not
    // destroyed, and p stays valid for the callback and the checks after it.
    p->HidePanel([&] {
        ++calls;
        activeWhenCalled = p->gameObject()->activeSelf();
    });
    EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 1.f);
    EXPECT_FLOAT_EQ(ScaleOf(p), 1.f);
    // 15 of 30 frames bring out-quint to 1 - 0.5^5 = 0.969, which puts y at about -1066 on its way
    // to -1100.
    Frames(15);
    const float y = p->formTransForm->transform()->localPosition().y;
    EXPECT_LT(y, -1000.f) << "out-quint covers most of the way in the first half";
    EXPECT_GT(y, -1100.f);
    Frames(15);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(activeWhenCalled);
    // Another half second, to see that a finished exit does not call back a second time.
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ui().GetPanel<ProbePanel>(), p) << "a direct HidePanel leaves the registry alone";
}

TEST_F(PanelAnimationTest, ButtonsPopInOnlyWhenAskedAndListed) {
    struct Row {
        bool openButtonAnime;
        bool keepButtons;
        float scaleAtStart;  // right after the first frame
        float scaleAtEnd;    // after fadeTime
        bool gotButtonAnime;
        const char* why;
    } rows[] = {
        {true, true, 0.f, 1.f, true, "pops from 0 to 1 and gets the hover feedback"},
        {false, true, 0.7f, 0.7f, false, "switched off: the template scale at once"},
        {true, false, 0.7f, 0.7f, false, "no buttons listed: nothing to pop"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ProbePanel* p = ui().ShowPanel<ProbePanel>();
        // Set between ShowPanel and the first frame, because Start decides there whether the
        // buttons pop.
        p->OpenButtnAnime = r.openButtonAnime;
        p->fadeTime = 0.5f;
        // A copy, since one row empties the panel's own list and its buttons must still be looked
        // at afterwards.
        std::vector<engine::Ref<engine::GameObject>> listed = p->buttons;
        if (!r.keepButtons) p->buttons.clear();
        // Start runs in the first frame; the pop then moves one frame's worth.
        Frames(1);
        for (auto& b : listed) EXPECT_NEAR(b->transform()->localScale().x, r.scaleAtStart, 0.1f);
        // 1 + 29 = 30 frames, the whole of the 0.5 s fadeTime.
        Frames(29);
        for (auto& b : listed) {
            EXPECT_FLOAT_EQ(b->transform()->localScale().x, r.scaleAtEnd);
            // The probe template puts no ButtonAnime on its buttons, so finding one means the
            // pop-in added it.
            EXPECT_EQ(b->GetComponent<ButtonAnime>() != nullptr, r.gotButtonAnime);
        }
        engine::Object::DestroyImmediate(p->gameObject());
        ui().panelDic.clear();
    }
}

TEST_F(PanelAnimationTest, ButtonPopInRunsOnTheGameClock) {
    ProbePanel* p = ui().ShowPanel<ProbePanel>();
    p->OpenButtnAnime = true;
    engine::Time::setTimeScale(0);
    // Two seconds of frames without game time: the buttons have been put to 0 and nothing moves
    // them, so a panel opened in a frozen game shows no buttons until time runs again.
    Frames(120);
    for (auto& b : p->buttons) EXPECT_FLOAT_EQ(b->transform()->localScale().x, 0.f);
    engine::Time::setTimeScale(1);
    Frames(60);  // fadeTime 1 s
    for (auto& b : p->buttons) EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.f);
}

// A clickable square in the middle of the screen carrying the widget under test.
class ButtonWidgetTest : public PanelFixture {
protected:
    // Waits out the entrance first, so the parent frame rests at scale 1 and does not move the
    // widget under the pointer.
    engine::GameObject* MakeButton() {
        ProbePanel* p = ui().ShowPanel<ProbePanel>();
        Frames(30);
        engine::GameObject* go =
            PanelTemplates::AddChild(p->formTransForm->transform(), "Widget", {0, 0}, {200, 200});
        go->AddComponent<engine::Image>();
        return go;
    }
    // The new position needs a frame to be noticed, and that frame also counts towards the
    // animation time in the tests.
    void Hover(engine::Vector2 at) {
        engine::Input::FeedMousePosition(at);
        Frames(1);
    }
};

TEST_F(ButtonWidgetTest, ButtonAnimeGrowsWhileHoveredOrPressedOnTheUnscaledClock) {
    engine::GameObject* go = MakeButton();
    // A resting scale other than 1 shows that the growth is relative to it: 2 x 1.15 = 2.3.
    go->transform()->setLocalScale(Vector3::one() * 2.f);
    auto* anime = go->AddComponent<ButtonAnime>();
    Hover({5, 5});  // away from it; Start records the resting scale
    EXPECT_EQ(anime->BaseScale, Vector3::one() * 2.f);
    engine::Time::setTimeScale(0);

    Hover({640, 360});
    Frames(15);  // 0.25 s
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f * 1.15f) << "entered";
    Hover({5, 5});
    Frames(15);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f) << "left";

    Hover({640, 360});
    // Pressing while hovered must not stack a second growth: the target stays 2.3 and does not
    // become 2.3 x 1.15.
    engine::Input::FeedMouseButton(0, true);
    Frames(16);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f * 1.15f) << "held";
    // The pointer is still over the widget, yet the release takes it back to its resting scale.
    engine::Input::FeedMouseButton(0, false);
    Frames(16);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f) << "released";
}

TEST_F(ButtonWidgetTest, ButtonScalerPulsesEndlessly) {
    engine::GameObject* go = MakeButton();
    auto* scaler = go->AddComponent<ButtonScaler>();
    Frames(1);
    EXPECT_NEAR(go->transform()->localScale().x, scaler->minScale, 0.02f) << "starts small";
    Frames(29);  // 0.5 s after Start
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, scaler->maxScale);
    Frames(30);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, scaler->minScale);
    // 40 swings of 30 frames are 20 round trips and end at minScale; 15 frames more is mid-swing.
    // A pulse that had come to rest at either end would fail the strict comparisons below.
    Frames(30 * 40 + 15);
    const float mid = go->transform()->localScale().x;
    EXPECT_GT(mid, scaler->minScale) << "still going after forty swings";
    EXPECT_LT(mid, scaler->maxScale);
}

TEST_F(ButtonWidgetTest, GameButtonReportsDownUpAndEnter) {
    engine::GameObject* go = MakeButton();
    auto* button = go->AddComponent<GameButton>();
    std::vector<std::string> seen;
    button->onPointerDown = [&] { seen.push_back("down"); };
    button->onPointerEnter = [&] { seen.push_back("enter"); };
    // onPointerUp left empty: an up must do nothing.
    Hover({640, 360});
    engine::Input::FeedMouseButton(0, true);
    Frames(1);
    engine::Input::FeedMouseButton(0, false);
    Frames(1);
    // Calling an empty std::function throws std::bad_function_call, so the button has to test
    // onPointerUp before using it.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down"}));
    button->onPointerUp = [&] { seen.push_back("up"); };
    engine::Input::FeedMouseButton(0, true);
    Frames(1);
    engine::Input::FeedMouseButton(0, false);
    Frames(1);
    // The pointer never left the widget, so the second press brings no second enter.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "down", "up"}));
}

}  // namespace
}  // namespace toyfront::test
