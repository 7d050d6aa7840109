// Pointer events: the topmost widget under the pointer gets the click on a scaled canvas; opacity
// groups pass or stop the pointer; press, drag-off, hover, bubbling to handlers above, touches,
// masks, sliders and toggles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Two overlapping buttons centred on the canvas: "beneath" 400 x 200, then "top" 200 x 100 drawn
// over it (a later sibling).
class TwoButtons : public uitest::CanvasFixture {
protected:
    Button* beneath = nullptr;
    Button* top = nullptr;
    int beneathClicks = 0, topClicks = 0;

    void Build(Vector2 screen, Vector2 reference, float match) {
        MakeCanvas(screen, reference, match);
        beneath = Panel(canvasObject->transform(), "beneath", {.5f, .5f}, {0, 0}, {400, 200})
                      ->gameObject()
                      ->AddComponent<Button>();
        top = Panel(canvasObject->transform(), "top", {.5f, .5f}, {0, 0}, {200, 100})
                  ->gameObject()
                  ->AddComponent<Button>();
        beneath->onClick += [this] { ++beneathClicks; };
        top->onClick += [this] { ++topClicks; };
        Frame();
    }
    // Canvas units from the canvas centre to screen pixels.
    Vector2 At(Vector2 canvasOffset, float scale) const {
        const Vector2 screen = runtime->FindSystem<RenderSystem>()->screenSize();
        return screen * 0.5f + canvasOffset * scale;
    }
};

struct ScreenCase {
    const char* why;
    Vector2 screen;
    float match;
    float scale;  // what the scaler should give for a 1280 x 720 reference
};
const ScreenCase kScreens[] = {
    {"bigger screen, same shape", {1920, 1080}, 0, 1.5f},
    {"smaller 4:3 screen matching width", {800, 600}, 0, 0.625f},
    {"wide phone matching height", {2400, 1080}, 1, 1.5f},
};

}  // namespace

TEST_F(TwoButtons, ClickLandsOnTheTopmostButtonOfAScaledCanvas) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.why);
        Fresh();  // each screen in its own runtime
        beneathClicks = topClicks = 0;
        Build(c.screen, {1280, 720}, c.match);
        ASSERT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // (90, 40) is inside the top button in canvas units; read as screen pixels from the
        // centre it would miss it on every scaled screen of the table.
        Click(At({90, 40}, c.scale));
        EXPECT_EQ(topClicks, 1) << "the button drawn last is hit";
        EXPECT_EQ(beneathClicks, 0) << "nothing goes through to the one beneath";
        Click(At({150, -80}, c.scale));
        EXPECT_EQ(beneathClicks, 1) << "the lower button where the upper one does not cover it";
        EXPECT_EQ(topClicks, 1);
        Click(At({250, 0}, c.scale));
        EXPECT_EQ(beneathClicks + topClicks, 2) << "outside both";
        EXPECT_FALSE(EventSystem::current().IsPointerOverUI()) << "the mouse rests outside the buttons";
    }
}

namespace {
struct GroupCase {
    const char* why;
    bool enabled, blocksRaycasts, interactable;
    float alpha;
    int topClicks, beneathClicks;
};
const GroupCase kGroups[] = {
    {"no effect by default", true, true, true, 1, 1, 0},
    {"not blocking lets the pointer through", true, false, true, 1, 0, 1},
    {"not interactable stops the click", true, true, false, 1, 0, 0},
    {"invisible but blocking still catches the pointer", true, true, true, 0, 1, 0},
    {"a disabled group does nothing", false, false, false, 1, 1, 0},
};
}  // namespace

TEST_F(TwoButtons, OpacityGroupsLetThePointerThroughOrStopIt) {
    for (const GroupCase& c : kGroups) {
        SCOPED_TRACE(c.why);
        Fresh();
        beneathClicks = topClicks = 0;
        Build({1280, 720}, {1280, 720}, 0);
        // The group sits on a parent of the top button, so it works down the tree.
        auto* holder = Box(canvasObject->transform(), "holder", {.5f, .5f}, {0, 0}, {1280, 720});
        top->transform()->SetParent(holder->transform(), false);
        auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
        group->setEnabled(c.enabled);
        group->setBlocksRaycasts(c.blocksRaycasts);
        group->setInteractable(c.interactable);
        group->setAlpha(c.alpha);
        Frame();
        Click(At({0, 0}, 1));
        EXPECT_EQ(topClicks, c.topClicks);
        EXPECT_EQ(beneathClicks, c.beneathClicks);
        EXPECT_EQ(top->IsInteractable(), !c.enabled || c.interactable);
    }
}

TEST_F(TwoButtons, OnlyAPressAndReleaseOnTheSameButtonClicks) {
    Build({1280, 720}, {1280, 720}, 0);
    DragMouse(At({0, 0}, 1), At({150, -80}, 1), 3);
    EXPECT_EQ(topClicks + beneathClicks, 0) << "pressed on one, released on the other";
    DragMouse(At({300, 0}, 1), At({0, 0}, 1), 3);
    EXPECT_EQ(topClicks + beneathClicks, 0) << "pressed outside, released on it";
    DragMouse(At({0, 0}, 1), At({20, 10}, 1), 3);
    EXPECT_EQ(topClicks, 1) << "moving a little while held is still a click";
}

TEST_F(TwoButtons, TintFollowsHoverPressAndInteractable) {
    Build({1280, 720}, {1280, 720}, 0);
    ColorBlock colors = top->colors();
    colors.fadeDuration = 0;  // instant, so each frame shows its state
    colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.disabledColor = Color(0.4f, 0.4f, 0.4f, 0.5f);
    top->setColors(colors);
    Graphic* g = top->targetGraphic();
    ASSERT_NE(g, nullptr) << "the Image on the button's object";
    MoveTo(At({300, 300}, 1));
    EXPECT_EQ(g->tint(), colors.normalColor);
    MoveTo(At({0, 0}, 1));
    EXPECT_EQ(top->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(g->tint(), colors.highlightedColor);
    Press();
    EXPECT_EQ(g->tint(), colors.pressedColor);
    Release();
    EXPECT_EQ(g->tint(), colors.highlightedColor);
    top->setInteractable(false);
    Frame();
    EXPECT_EQ(g->tint(), colors.disabledColor);
    EXPECT_EQ(g->color(), Color::white()) << "the tint never touches the colour the game set";

    // With the default fade the tint reaches its target after fadeDuration of unscaled time,
    // also while the game is paused.
    colors.fadeDuration = 0.1f;
    top->setColors(colors);
    top->setInteractable(true);
    Time::setTimeScale(0);
    Frame();
    EXPECT_NE(g->tint(), colors.highlightedColor) << "fading";
    Frame(10);
    EXPECT_EQ(g->tint(), colors.highlightedColor);
    Time::setTimeScale(1);
}

namespace {
// Counts the Behaviour hooks without declaring any handler interface.
class HookCounter : public Behaviour {
public:
    std::vector<std::string> seen;
    void OnPointerEnter(const PointerEventData&) override { seen.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { seen.push_back("exit"); }
    void OnPointerDown(const PointerEventData&) override { seen.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { seen.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { seen.push_back("click"); }
};
// Catches clicks for everything below it.
class ClickCatcher : public Behaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};
}  // namespace

TEST_F(TwoButtons, EventsGoToTheNearestHandlerAboveTheHit) {
    Build({1280, 720}, {1280, 720}, 0);
    // A label inside the top button: it is hit, the button above it handles the click.
    Panel(top->transform(), "label", {.5f, .5f}, {0, 0}, {100, 40});
    auto* counter = top->gameObject()->AddComponent<HookCounter>();
    Frame();
    Click(At({0, 0}, 1));
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(counter->seen, (std::vector<std::string>{"enter", "down", "up", "click"}))
        << "a helper next to the button hears its events";
    MoveTo(At({0, 300}, 1));
    EXPECT_EQ(counter->seen.back(), "exit");

    // A plain picture on top of everything, with a click handler on its parent.
    auto* area = Box(canvasObject->transform(), "area", {.5f, .5f}, {0, 0}, {1280, 720});
    auto* catcher = area->gameObject()->AddComponent<ClickCatcher>();
    Panel(area->transform(), "cover", {.5f, .5f}, {0, 0}, {100, 100});
    Frame();
    Click(At({0, 0}, 1));
    EXPECT_EQ(catcher->clicks, 1) << "bubbles up from the cover to its parent";
    EXPECT_EQ(topClicks, 1) << "the cover shields the button beneath it";
    Click(At({80, 0}, 1));
    EXPECT_EQ(topClicks, 2) << "beside the cover the button is reachable again (the area has no graphic)";
}

TEST_F(TwoButtons, HandlersMayDeactivateAndDestroyWhatTheyClicked) {
    Build({1280, 720}, {1280, 720}, 0);
    top->onClick += [this] {
        top->gameObject()->SetActive(false);
        Object::Destroy(beneath->gameObject());
    };
    Click(At({0, 0}, 1));
    EXPECT_EQ(topClicks, 1);
    MoveTo(At({150, -80}, 1));
    Click(At({150, -80}, 1));
    EXPECT_EQ(beneathClicks, 0) << "destroyed";
    EXPECT_FALSE(EventSystem::current().IsPointerOverUI());
}

namespace {
// Stand-ins for services a click starts on first use (the first tween, the first sound).
template <int N>
struct LateService : EngineSystem {
    int frames = 0;
    void OnFrameBegin() override { ++frames; }
};
}  // namespace

TEST_F(TwoButtons, AClickMayStartServicesThatDidNotExistYet) {
    Build({1280, 720}, {1280, 720}, 0);
    // Clicks are handled while the runtime walks its systems; creating more systems there must
    // not disturb that walk.
    top->onClick += [this] {
        rt().GetSystem<LateService<1>>();
        rt().GetSystem<LateService<2>>();
        rt().GetSystem<LateService<3>>();
        rt().GetSystem<LateService<4>>();
        rt().GetSystem<LateService<5>>();
    };
    Click(At({0, 0}, 1));
    EXPECT_EQ(topClicks, 1);
    Frame();
    EXPECT_GE(rt().GetSystem<LateService<5>>().frames, 1) << "and they run from the next frame on";
}

TEST_F(TwoButtons, FingersEachPressTheirOwnButton) {
    Build({1280, 720}, {1280, 720}, 0);
    auto& events = EventSystem::current();
    // Finger 0 on the top button, finger 1 on the exposed part of the lower one, together.
    Input::FeedTouch(0, TouchPhase::Began, At({0, 0}, 1));
    Input::FeedTouch(1, TouchPhase::Began, At({150, -80}, 1));
    Frame();
    EXPECT_TRUE(events.IsPointerOverUI(0));
    EXPECT_EQ(events.GetPointerPress(0), top->gameObject());
    EXPECT_EQ(events.GetPointerPress(1), beneath->gameObject());
    EXPECT_EQ(events.GetPointerEnter(-1), nullptr) << "the simulated mouse is not a second pointer";
    Input::FeedTouch(0, TouchPhase::Ended, At({0, 0}, 1));
    Input::FeedTouch(1, TouchPhase::Canceled, At({150, -80}, 1));
    Frame();
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(beneathClicks, 0) << "a touch the system cancelled does not click";
    EXPECT_EQ(events.GetPointerEnter(0), nullptr) << "a lifted finger is over nothing";
    EXPECT_EQ(top->currentSelectionState(), Selectable::SelectionState::Normal);
    Frame();
    // A finger on empty screen is not over the interface.
    Input::FeedTouch(2, TouchPhase::Began, At({500, 300}, 1));
    Frame();
    EXPECT_FALSE(events.IsPointerOverUI());
    Input::FeedTouch(2, TouchPhase::Ended, At({500, 300}, 1));
    Frame();
}

TEST_F(TwoButtons, AMaskHidesWhatLiesOutsideItFromThePointer) {
    Build({1280, 720}, {1280, 720}, 0);
    // A 100 x 100 window in the middle; the lower button is moved into it, half outside.
    auto* window = Box(canvasObject->transform(), "window", {.5f, .5f}, {0, 0}, {100, 100});
    window->gameObject()->AddComponent<Mask>();
    top->gameObject()->SetActive(false);
    beneath->transform()->SetParent(window->transform(), false);
    Frame();
    auto& events = EventSystem::current();
    EXPECT_EQ(events.RaycastTop(At({0, 0}, 1)), beneath->gameObject());
    EXPECT_EQ(events.RaycastTop(At({150, 0}, 1)), nullptr) << "on the button but outside the mask";
    const std::vector<GameObject*> all = events.RaycastAll(At({0, 0}, 1));
    ASSERT_EQ(all.size(), 1u);
}

TEST_F(TwoButtons, RaycastTargetOffLetsThePointerPass) {
    Build({1280, 720}, {1280, 720}, 0);
    top->targetGraphic()->setRaycastTarget(false);
    Frame();
    Click(At({0, 0}, 1));
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(beneathClicks, 1);
}

namespace {
// A 400 x 40 horizontal slider at the canvas centre: fill area and handle area span the track.
class SliderTest : public uitest::CanvasFixture {
protected:
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
    void SetUp() override {
        MakeCanvas({1280, 720});
        auto* track = Panel(canvasObject->transform(), "slider", {.5f, .5f}, {0, 0}, {400, 40});
        slider = track->gameObject()->AddComponent<Slider>();
        auto* fillArea = Box(track->transform(), "fill area", {.5f, .5f}, {0, 0}, {400, 40});
        fillArea->setAnchorMin({0, 0});
        fillArea->setAnchorMax({1, 1});
        fillArea->setSizeDelta({0, 0});
        fill = Panel(fillArea->transform(), "fill", {0, 0}, {0, 0}, {0, 0})->rectTransform();
        auto* handleArea = Box(track->transform(), "handle area", {.5f, .5f}, {0, 0}, {400, 40});
        handleArea->setAnchorMin({0, 0});
        handleArea->setAnchorMax({1, 1});
        handleArea->setSizeDelta({0, 0});
        handle = Panel(handleArea->transform(), "handle", {0, 0}, {0, 0}, {20, 40})->rectTransform();
        handle->setSizeDelta({20, 0});
        slider->setFillRect(fill);
        slider->setHandleRect(handle);
        slider->setMinValue(0);
        slider->setMaxValue(100);
        slider->setValue(50);
        slider->onValueChanged += [this](float v) { changes.push_back(v); };
        Frame();
    }
    static Vector2 Track(float fraction) { return {640 - 200 + 400 * fraction, 360}; }
};
}  // namespace

TEST_F(SliderTest, PressJumpsDragFollowsAndVisualsTrack) {
    MoveTo(Track(0.25f));
    Press();
    EXPECT_FLOAT_EQ(slider->value(), 25) << "pressing the track jumps there";
    MoveTo(Track(0.3f));
    EXPECT_NEAR(slider->value(), 30, 1e-3f) << "a slider follows from the first pixel, no drag threshold";
    MoveTo(Track(1.4f));
    EXPECT_FLOAT_EQ(slider->value(), 100) << "clamped at the end";
    Release();
    EXPECT_NEAR(fill->worldRect().xMax(), Track(1).x, 1e-3f) << "fill reaches the value";
    slider->setValue(10);
    Frame();
    EXPECT_NEAR(handle->worldRect().center().x, Track(0.1f).x, 1e-3f) << "handle sits at the value";
    const std::vector<float> want{25, 30, 100, 10};
    ASSERT_EQ(changes.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(changes[i], want[i], 1e-3f) << i;
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotJump) {
    // The handle sits at 50; grab it 5 px right of its centre and move 40 px right.
    MoveTo(Track(0.5f) + Vector2(5, 0));
    Press();
    EXPECT_FLOAT_EQ(slider->value(), 50);
    MoveTo(Track(0.6f) + Vector2(5, 0));
    Release();
    EXPECT_NEAR(slider->value(), 60, 1e-3f);
}

TEST_F(SliderTest, WholeNumbersRangeChangesAndNonInteractable) {
    slider->setWholeNumbers(true);
    slider->setValue(33.6f);
    EXPECT_FLOAT_EQ(slider->value(), 34);
    slider->setMaxValue(20);
    EXPECT_FLOAT_EQ(slider->value(), 20) << "a narrower range clamps the value";
    slider->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 20) << "NaN ignored";
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(changes.back(), 20) << "no event without notify";
    slider->setInteractable(false);
    MoveTo(Track(0.9f));
    Press();
    Release();
    EXPECT_FLOAT_EQ(slider->value(), 5) << "a disabled slider ignores the pointer";
}

using ToggleTest = uitest::CanvasFixture;

TEST_F(ToggleTest, FlipsOnClick) {
    MakeCanvas({1280, 720});
    auto* box = Panel(canvasObject->transform(), "toggle", {.5f, .5f}, {0, 0}, {40, 40});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    auto* check = Panel(box->transform(), "check", {.5f, .5f}, {0, 0}, {30, 30});
    toggle->setGraphic(check);
    std::vector<bool> seen;
    toggle->onValueChanged += [&](bool on) { seen.push_back(on); };
    Frame();
    Click({640, 360});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled()) << "the check mark hides";
    Click({640, 360});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}
