// The battle HUD with the interface art: the pictures it wears, the card strip that fits or says
// that it scrolls, the refusal note, and the points box after the start.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/panels/CardStripHint.h"
#include "game/panels/RefusalNote.h"
#include "game/profile/GameContent.h"
#include "game/scenes/InterfaceArt.h"
#include "tests/hud/HudFixture.h"

namespace toyfront::test {
namespace {

// Runs the HUD with its pictures registered and checks what the player sees and touches: sprites,
// the card strip's arrows, the refusal note and the points text. Positions are read after a frame
// or two has run, so that layout and per-frame updates have had their turn.
class HudArtTest : public ::testing::Test, public HudFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    // The art is registered before any test calls Load, because the HUD is built during Load and
    // takes its pictures from what is registered.
    void SetUp() override {
        Start(runtime, width, 720);
        InterfaceArt::Register((GameContent::FindDirectory({}) / "art").string());
    }
    void TearDown() override { Stop(); }

    CardStripHint* Hint() const { return engine::Object::FindObjectOfType<CardStripHint>(true); }
    // Hides any inherited Shown inside this class, so calls here must pass a Ref and not a raw
    // pointer. An empty Ref counts as not shown, and so does a button whose parent is inactive.
    static bool Shown(const engine::Ref<engine::Button>& b) {
        return b.get() && b.get()->gameObject()->activeInHierarchy();
    }

    // Read by SetUp, which runs before the test body; a change made inside a test comes too late
    // to alter the screen.
    int width = 1280;
    engine::Runtime runtime;
};

// Sprites are compared by address with the registered picture, so an equal-looking copy would
// fail. The price's badge sits on the parent of the cost text, not on the text itself.
TEST_F(HudArtTest, TheHudWearsTheInterfaceArt) {
    Load(GameType::Deafult);
    struct Case {
        const char* what;
        engine::Image* image;
        const char* art;
    } cases[] = {
        {"pause button", hud->pauseBtn.get()->gameObject()->GetComponent<engine::Image>(), "button_blue"},
        {"start button", hud->startBattleBtn.get()->gameObject()->GetComponent<engine::Image>(),
         "button_green"},
        {"a card's price",
         hud->elements[0].get()->costText.get()->transform()->parent()->GetComponent<engine::Image>(),
         "badge"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.image, nullptr) << c.what;
        EXPECT_EQ(c.image->sprite().get(), InterfaceArt::Find(c.art)) << c.what;
    }
}

// The scroll position runs from 0 at the left end to 1 at the right, and an arrow is shown only
// while cards lie beyond its end.
TEST_F(HudArtTest, WhenCardsLieBeyondAnEndItsArrowShowsAndSlidesTheStrip) {
    Load(GameType::Deafult);
    BattleLinks::hud->ShowSelectSoldier();
    rt->RunFrames(2);
    CardStripHint* hint = Hint();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->overflows()) << "ten cards are wider than the strip";
    EXPECT_FALSE(Shown(hint->left)) << "at the left end";
    ASSERT_TRUE(Shown(hint->right)) << "more cards to the right";
    engine::ScrollRect* scroll = hint->scroll.get();
    Click(hint->right.get());
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.f) << "the arrow slid the strip";
    // The limit of 20 presses makes a strip that never reaches its end fail the checks below
    // instead of looping for ever.
    for (int i = 0; i < 20 && Shown(hint->right); ++i) Click(hint->right.get());
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f, 1e-3f);
    EXPECT_FALSE(Shown(hint->right)) << "at the right end";
    EXPECT_TRUE(Shown(hint->left));
}

TEST_F(HudArtTest, WhenEveryCardFitsNoArrowShows) {
    Load(GameType::Deafult);
    BattleLinks::hud->ShowSelectSoldier();
    CardStripHint* hint = Hint();
    ASSERT_NE(hint, nullptr);
    // A wide screen whose strip holds all ten cards.
    auto* strip = engine::RectTransform::Of(hint);
    // Only the strip grows, by 600 in width and nothing in height; the screen stays at 1280. The
    // frames after it let the hint measure again.
    strip->setSizeDelta(strip->sizeDelta() + engine::Vector2(600, 0));
    rt->RunFrames(2);
    EXPECT_FALSE(hint->overflows());
    EXPECT_FALSE(Shown(hint->left));
    EXPECT_FALSE(Shown(hint->right));
}

TEST_F(HudArtTest, ARefusalShowsItsReasonNearTheTapAndThenGoes) {
    Load(GameType::Deafult);
    RefusalNote* note = hud->refusalNote.get();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->shown());
    const struct {
        BattleLinks::Hud::Refusal why;
        const char* english;
    } cases[] = {
        {BattleLinks::Hud::Refusal::NoRoom, "No room here"},
        {BattleLinks::Hud::Refusal::NoCardPicked, "Pick a unit card first"},
        {BattleLinks::Hud::Refusal::NotEnoughPoints, "Not enough points"},
    };
    // Each refusal arrives while the note before it is still up, so the new line has to replace
    // the old one.
    for (const auto& c : cases) {
        BattleLinks::hud->ShowRefusal(c.why, engine::Vector2(900, 300));
        rt->RunFrames(1);
        EXPECT_TRUE(note->shown());
        EXPECT_EQ(note->line(), c.english);
        EXPECT_EQ(note->text.get()->text(), c.english);
        EXPECT_TRUE(note->text.get()->gameObject()->activeInHierarchy());
        // The tap is at (900, 300): the note's middle must match it in x to within 1 and lie less
        // than 100 above it in y.
        const engine::Rect r = engine::RectTransform::Of(note)->worldRect();
        EXPECT_NEAR(r.x + r.width / 2, 900, 1.f) << "over the tap";
        EXPECT_GT(r.y + r.height / 2, 300) << "just above the finger";
        EXPECT_LT(r.y + r.height / 2, 400);
    }
    // The wait is counted from the last refusal, with 0.2 s to spare over the time a note stays
    // up.
    RunSeconds(RefusalNote::kShowSeconds + 0.2f);
    EXPECT_FALSE(note->shown());
    EXPECT_FALSE(note->text.get()->gameObject()->activeInHierarchy()) << "gone after a moment";
    // A tap at the very edge keeps the whole line on the screen.
    BattleLinks::hud->ShowRefusal(BattleLinks::Hud::Refusal::NoRoom, engine::Vector2(2, 2));
    rt->RunFrames(1);
    const engine::Rect edge = engine::RectTransform::Of(note)->worldRect();
    EXPECT_GE(edge.xMin(), 0.f);
    EXPECT_GE(edge.yMin(), 0.f);
}

TEST_F(HudArtTest, AfterTheStartThePointsBoxKeepsWhatTheArmyWentInWith) {
    Load(GameType::Deafult);
    BattleLinks::hud->ShowSelectSoldier();
    hud->selectedElementId = 0;
    ASSERT_NE(Place(), nullptr);
    ASSERT_NE(Place(), nullptr);
    // Saved before the start, since starting can refill cost. The check below makes sure it
    // differs from the full budget; otherwise the two texts could not be told apart.
    const int left = hud->cost;
    ASSERT_LT(left, pd->pointsToBots);
    gc->StartBattle();
    rt->RunFrames(1);
    EXPECT_EQ(TextOf(hud->pointsCount), std::to_string(left) + " PTS") << "not the full budget again";
    // A second refresh after the start must not write the budget back into the box.
    hud->UpdateInfo();
    EXPECT_EQ(TextOf(hud->pointsCount), std::to_string(left) + " PTS") << "and it stays";
}

}  // namespace
}  // namespace toyfront::test
