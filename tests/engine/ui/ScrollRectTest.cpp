// The vertical scroll view: dragging and the wheel move the content, the ends hold (elastic or
// clamped), a flick glides on, taps on its buttons stay clicks and drags do not click.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 300 x 300 viewport at the centre of a 1280 x 720 screen, masked; content 1000 tall pinned
// to its top with ten 100-tall buttons. So there are 700 units to scroll.
class ScrollTest : public uitest::CanvasFixture {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* rows[10] = {};
    int clicks[10] = {};

    void SetUp() override {
        MakeCanvas({1280, 720});
        auto* view = Panel(canvasObject->transform(), "view", {.5f, .5f}, {0, 0}, {300, 300});
        view->gameObject()->AddComponent<Mask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = Box(view->transform(), "content", {0, 1}, {0, 0}, {0, 1000});
        content->setAnchorMax({1, 1});
        content->setPivot({0.5f, 1});
        content->setAnchoredPosition({0, 0});
        for (int i = 0; i < 10; ++i) {
            auto* row = Panel(content->transform(), "row", {0.5f, 1}, {0, -50.f - 100.f * i}, {280, 96});
            rows[i] = row->gameObject()->AddComponent<Button>();
            rows[i]->onClick += [this, i] { ++clicks[i]; };
        }
        scroll->setContent(content);
        Frame();
    }
    float offset() { return content->anchoredPosition().y; }  // 0 at the top, 700 at the bottom
};

}  // namespace

TEST_F(ScrollTest, DraggingMovesTheContentAndDoesNotClick) {
    scroll->setInertia(false);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
    DragMouse({640, 300}, {640, 500}, 10);
    EXPECT_NEAR(offset(), 200, 1e-3f) << "the content follows the pointer past the drag threshold";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.f / 700.f, 1e-4f);
    for (int c : clicks) EXPECT_EQ(c, 0) << "the drag took the press from the row it started on";
    // The rows now under the centre of the view are further down the list, and a tap clicks.
    Click({640, 360});
    EXPECT_EQ(clicks[3], 1) << "the centre of the view shows row 3 after scrolling 200";
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollTest, WheelScrollsBySensitivityPerNotch) {
    scroll->setMovementType(ScrollRect::MovementType::Clamped);
    MoveTo({640, 360});
    Wheel(-3);  // towards the user: further down the list
    EXPECT_NEAR(offset(), 3 * scroll->scrollSensitivity(), 1e-3f);
    Wheel(+1);
    EXPECT_NEAR(offset(), 2 * scroll->scrollSensitivity(), 1e-3f);
    Wheel(+10);
    EXPECT_NEAR(offset(), 0, 1e-3f) << "clamped at the top";
    scroll->setScrollSensitivity(1000);
    Wheel(-1);
    EXPECT_NEAR(offset(), 700, 1e-3f) << "clamped at the bottom";
    MoveTo({100, 100});
    Wheel(+1);
    EXPECT_NEAR(offset(), 700, 1e-3f) << "the wheel outside the view does nothing";
}

TEST_F(ScrollTest, ElasticEndsSpringBackOnUnscaledTime) {
    Time::setTimeScale(0);                 // a paused game's menus still scroll
    DragMouse({640, 400}, {640, 200}, 5);  // pull down at the top: past the end
    const float pulled = offset();
    EXPECT_LT(pulled, -10) << "it gives a little";
    EXPECT_GT(pulled, -200) << "but less than the pointer moved";
    Frame(60);
    EXPECT_NEAR(offset(), 0, 1.f) << "back at the top after a second";
    Time::setTimeScale(1);
}

TEST_F(ScrollTest, AFlickGlidesAndStopsInsideTheEnds) {
    // Fast upward drag over a few frames, released while moving.
    DragMouse({640, 220}, {640, 420}, 4);
    const float atRelease = offset();
    Frame(5);
    EXPECT_GT(offset(), atRelease + 20) << "keeps gliding after release";
    Frame(300);
    EXPECT_EQ(scroll->velocity(), Vector2::zero()) << "comes to rest";
    EXPECT_GE(offset(), -1.f);
    EXPECT_LE(offset(), 701.f) << "never rests past the bottom";
    // A new press stops a glide at once (flicked back up, well inside the ends).
    DragMouse({640, 420}, {640, 220}, 4);
    Press();
    const float held = offset();
    Frame(5);
    EXPECT_FLOAT_EQ(offset(), held);
    Release();
}

TEST_F(ScrollTest, NormalizedPositionAndClippedRows) {
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(offset(), 700, 1e-2f) << "0 is the bottom end";
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(offset(), 350, 1e-2f);
    scroll->setVerticalNormalizedPosition(1);
    Frame();
    // Row 4 lies below the viewport: its rectangle is on screen, but the mask hides it.
    const Vector2 rowCentre = rows[4]->rectTransform()->worldRect().center();
    EXPECT_LT(rowCentre.y, 360 - 150);
    EXPECT_EQ(EventSystem::current().RaycastTop(rowCentre), nullptr);
    Click(rowCentre);
    EXPECT_EQ(clicks[4], 0);
}
