// The battle map's blinkers: an element pulses while it can be tapped; one that cannot stops at
// full opacity, and stays still when the map is shown again.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/Blinding.h"
#include "game/menus/BattleMapMenu.h"
#include "game/menus/BattleMapUIElement.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Shows the battle map through the menu controller and watches the opacity and the tween of its
// elements' markers. SetUp starts a runtime, loads the menu scene and finds the map, so each test
// begins with the map found but not yet shown by the test. Time passes just when a test runs
// frames or seconds, so a wait has to come between a change and the check of a fade. Extra
// elements must join the map before it is shown, as showing it decides which can be tapped.
class BattleMapBlinkTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        Start(runtime);
        LoadMenu();
        pd->selectedCountry = 0;
        map = mc->menus[MenuController::kBattleMap].get()->GetComponent<BattleMapMenu>();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override { Stop(); }

    // A third element: with two opposing sides there is no enemy for it, so it cannot be tapped.
    BattleMapUIElement* AddSpareElement() {
        // Wires by hand what the map relies on: a button, a marker with a CanvasGroup whose alpha
        // fades, and the Blinding that drives it. Without the entry in map->elements the map would
        // not know of the element.
        engine::Button* b = PanelTemplates::AddButton(map->transform(), "Enemy2", engine::Vector2(250, -360),
                                                      engine::Vector2(560, 190), engine::Color::white());
        auto* e = b->gameObject()->AddComponent<BattleMapUIElement>();
        e->selectButton = b;
        engine::GameObject* marker = PanelTemplates::AddChild(
            b->transform(), "GoMarker", engine::Vector2(238, 0), engine::Vector2(56, 56));
        marker->AddComponent<engine::CanvasGroup>();
        e->blinding = marker->AddComponent<Blinding>();
        map->elements.emplace_back(e);
        return e;
    }
    // Opacity and tween are read separately, since a stopped tween could still leave the marker
    // half faded.
    static float Alpha(const BattleMapUIElement* e) { return e->blinding.get()->cg->alpha(); }
    static bool Blinking(const BattleMapUIElement* e) { return e->blinding.get()->tween.IsActive(); }
    // Leaves through the main menu so that the map is really shown anew, then waits half a second,
    // long enough for a wrongly restarted blink to show as a fade.
    void ShowMapAgain() {
        mc->ShowMainMenu();
        runtime.RunFrames(1);
        mc->ShowBattleMapMenu();
        RunSeconds(0.5f);
    }

    engine::Runtime runtime;
    BattleMapMenu* map = nullptr;
};

TEST_F(BattleMapBlinkTest, TappableElementsPulse) {
    mc->ShowBattleMapMenu();
    RunSeconds(0.5f);
    ASSERT_EQ(map->elements.size(), 2u);
    for (const auto& ref : map->elements) {
        const BattleMapUIElement* e = ref.get();
        ASSERT_NE(e->blinding.get(), nullptr);
        EXPECT_TRUE(e->selectButton.get()->interactable());
        EXPECT_TRUE(Blinking(e));
        EXPECT_LT(Alpha(e), 0.95f) << "half a second into the blink the marker has faded";
        // The small tolerance allows for float rounding when the fade reaches its lowest point.
        EXPECT_GE(Alpha(e), e->blinding.get()->minAlpha - 1e-4f);
    }
}

TEST_F(BattleMapBlinkTest, AnElementThatCannotBeTappedStopsAtFullOpacity) {
    BattleMapUIElement* spare = AddSpareElement();
    mc->ShowBattleMapMenu();
    RunSeconds(0.5f);
    EXPECT_FALSE(spare->selectButton.get()->interactable());
    EXPECT_FALSE(Blinking(spare));
    EXPECT_FLOAT_EQ(Alpha(spare), 1.f);
    EXPECT_TRUE(Blinking(map->elements[0].get())) << "the others still pulse";

    // Shown again, the map does not restart the blink the element had stopped.
    ShowMapAgain();
    EXPECT_FALSE(Blinking(spare));
    EXPECT_FLOAT_EQ(Alpha(spare), 1.f);
    EXPECT_TRUE(Blinking(map->elements[1].get()));
}

TEST_F(BattleMapBlinkTest, ABlinkStoppedMidwayReturnsToFullAndStartsAgainWhenTappable) {
    mc->ShowBattleMapMenu();
    RunSeconds(0.5f);
    BattleMapUIElement* e = map->elements[0].get();
    // The marker has to be faded first, or the full opacity checked below would prove nothing.
    ASSERT_LT(Alpha(e), 0.95f);
    e->SetTappable(false);
    EXPECT_FALSE(Blinking(e));
    EXPECT_FLOAT_EQ(Alpha(e), 1.f);
    // Waits as long as a running blink needs to fade visibly, so a tween that was merely paused
    // would be noticed.
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(Alpha(e), 1.f) << "a killed blink does not come back by itself";
    e->SetTappable(true);
    RunSeconds(0.5f);
    EXPECT_TRUE(Blinking(e));
    EXPECT_LT(Alpha(e), 0.95f);
}

}  // namespace
}  // namespace toyfront
