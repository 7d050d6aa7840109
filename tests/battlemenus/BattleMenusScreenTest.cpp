// The battle menus' panels drawn off-screen over a battle, in English and in Chinese: each shows
// its title (the Chinese one from real glyphs, not the font's boxes), its buttons inside the
// screen, and the victory panel its counted reward in gold. The HUD's controls follow the
// safe-area inset to the edges they sit at.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes every frame there (victory-en.png is the README's picture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "game/panels/GetCoinsPanel.h"
#include "game/panels/LostPanel.h"
#include "game/panels/PausePanel.h"
#include "game/panels/RateUsPanel.h"
#include "game/panels/TipsPanel.h"
#include "game/panels/WinPanel.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/battlemenus/BattleMenusScreenFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

// Shows each panel over a loaded battle, lets its entrance finish, captures the off-screen frame
// and reads the pixels back. A frame becomes a mask of the pixels in a rectangle that pass a
// colour test, and masks are counted or compared between two rounds, English against Chinese or no
// inset against a wide one. Both rounds of a test share one runtime, so each ends by loading
// another scene and hiding the game panel, and the next builds its battle anew. Language and inset
// must be set before the battle loads.
class BattleMenusScreenTest : public test::BattleMenusScreenFixture {
protected:
    // A campaign battle with a few units of ours placed.
    void OpenBattle(Language language) {
        // Set before Load, because captions are filled in while the scene is built.
        LanguageManager::mLanguage = language;
        Load(GameType::Deafult);
        engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
        ASSERT_NE(cam, nullptr);
        BattleLinks::hud->ShowSelectSoldier();
        hud->selectedElementId = 0;
        // A failed ASSERT returns only from this helper, not from the test, so callers check
        // HasFatalFailure() before they go on.
        for (int i = 0; i < 3; ++i) ASSERT_NE(Place(), nullptr);
        bc->RecalculateHealthSliderValue();
    }

    // Runs two frames so that the latest changes are drawn, then captures. The picture is written
    // only when the environment variable is set; the checks work on the returned capture either
    // way.
    FrameCapture Frame(const std::string& file) {
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }

    static Rect ScreenRect(engine::Component* c) { return engine::RectTransform::Of(c)->worldRect(); }
    // The edges count as inside, so a button that ends exactly at x = 960 still passes.
    static bool OnScreen(const Rect& r) {
        return r.xMin() >= 0 && r.xMax() <= kWidth && r.yMin() >= 0 && r.yMax() <= kHeight;
    }
    // Pixels inside r that pass test, as a mask.
    template <class Test>
    static std::vector<bool> Mask(const FrameCapture& f, const Rect& r, Test test) {
        // One entry per pixel, row by row, with the rectangle clipped to the screen and its bounds
        // cut to whole numbers: x from 10.7 to 20.2 covers the pixels 10 to 19. A rectangle wholly
        // off the screen gives an empty mask.
        std::vector<bool> out;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x)
                out.push_back(test(f.GetPixel(x, y)));
        return out;
    }
    static int Count(const std::vector<bool>& v) {
        return static_cast<int>(std::count(v.begin(), v.end(), true));
    }
    // Compares entry by entry up to the shorter mask's end. Index i stands for the same pixel in
    // both only if the two rectangles have the same place and size.
    static int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }
    static bool White(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
    // The blue limit keeps this apart from White: gold needs blue below 0.55, white needs it above
    // 0.85, so no pixel passes both.
    static bool Gold(const Color& c) { return c.r > 0.8f && c.g > 0.65f && c.b < 0.55f; }

    // Finds the title by its object's name and takes the first match; a panel without one gives
    // null, which the caller has to check.
    static engine::Text* Title(BasePanel* panel) {
        for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>())
            if (t->gameObject()->name() == "Title") return t;
        return nullptr;
    }
    // Hides all six kinds, so the caller need not know which one is open. The time scale goes back
    // to 1 because the result panels leave the battle at half speed, and the wait lets the closing
    // run before the next panel opens.
    void Close() {
        auto& ui = UIManager::Instance();
        ui.HidePanel<PausePanel>();
        ui.HidePanel<TipsPanel>();
        ui.HidePanel<GetCoinsPanel>();
        ui.HidePanel<RateUsPanel>();
        ui.HidePanel<LostPanel>();
        ui.HidePanel<WinPanel>();
        engine::Time::setTimeScale(1);
        Skip(0.6f);
    }
    // Real seconds in long frames: drawing a battle is slow off-screen, and only the end state is
    // looked at.
    void Skip(float seconds) {
        // Steps until at least the asked time has passed: 0.4 s takes about eight steps, and float
        // rounding can add one more.
        for (float t = 0; t < seconds; t += 0.05f) runtime->Step(0.05f);
    }
};

TEST_F(BattleMenusScreenTest, EveryPanelInEnglishAndChinese) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    struct Shot {
        std::string title;
        std::vector<bool> ink;
    };
    // These names choose the branch below and the picture's file name. Victory stays last because
    // Finish decides the battle for real, while the others are shown over one still undecided.
    const char* names[] = {"pause", "tips", "coins", "rate", "defeat", "victory"};
    // Index 0 holds the English shots and index 1 the Chinese, kept until both rounds are done and
    // can be compared.
    std::map<std::string, Shot> shots[2];
    const Language languages[] = {Language::English, Language::Chinese};
    for (int l = 0; l < 2; ++l) {
        SCOPED_TRACE(l == 0 ? "English" : "Chinese");
        OpenBattle(languages[l]);
        if (HasFatalFailure()) return;
        auto& ui = UIManager::Instance();
        for (const std::string name : names) {
            SCOPED_TRACE(name);
            BasePanel* panel = nullptr;
            std::vector<engine::Button*> buttons;
            if (name == "pause") {
                auto* p = ui.ShowPanel<PausePanel>();
                buttons = {p->resumeBtn.get(), p->restartBtn.get(), p->homeBtn.get()};
                panel = p;
            } else if (name == "tips") {
                auto* p = ui.ShowPanel<TipsPanel>();
                ui.GetPanel<TipsPanel>()->UpdateContext(TipsPanel::kStaminaType, 60, nullptr);
                buttons = {p->getBtn.get()};
                panel = p;
            } else if (name == "coins") {
                auto* p = ui.ShowPanel<GetCoinsPanel>();
                buttons = {p->freeBtn.get(), p->noBtn.get()};
                panel = p;
            } else if (name == "rate") {
                auto* p = ui.ShowPanel<RateUsPanel>();
                buttons = {p->rateBtn.get(), p->laterBtn.get(), p->neverBtn.get()};
                panel = p;
            } else if (name == "defeat") {
                // Opens the defeat menu directly instead of through Finish(false), so the battle
                // stays undecided and can still be won for the victory panel.
                menus()->ShowLoseMenu();
                menus()->SetRewardText(40);
                auto* p = Panel<LostPanel>();
                buttons = {p->restartBtn.get(), p->homeBtn.get(), p->x2Btn.get()};
                panel = p;
            } else {
                // Finish also runs past the delay before the result, so the panel should be live
                // here; Panel gives null if it is not.
                Finish(true);
                auto* p = Panel<WinPanel>();
                ASSERT_NE(p, nullptr);
                buttons = {p->nextBtn.get(), p->restartBtn.get(), p->homeBtn.get(), p->x2Btn.get()};
                panel = p;
            }
            ASSERT_NE(panel, nullptr);
            // Past the entrance (0.32 s) and, on the result panels, the reward count (0.5 s of game
            // time at half speed).
            Skip(name == "victory" || name == "defeat" ? 1.2f : 0.4f);
            const FrameCapture f = Frame(name + (l == 0 ? "-en.png" : "-zh.png"));
            // Mask clips to kWidth and kHeight and takes screen coordinates as pixel coordinates,
            // which fits only a capture of the surface's own size.
            ASSERT_EQ(f.width, kWidth);

            engine::Text* title = Title(panel);
            ASSERT_NE(title, nullptr);
            Shot& s = shots[l][name];
            s.title = title->text();
            s.ink = Mask(f, ScreenRect(title), White);
            EXPECT_GT(Count(s.ink), 60) << "title \"" << s.title << "\" drawn";
            for (engine::Button* b : buttons) {
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(OnScreen(ScreenRect(b))) << b->gameObject()->name();
            }
            if (name == "victory") {
                auto* win = static_cast<WinPanel*>(panel);
                EXPECT_EQ(TextOf(win->rewardText), std::to_string(pd->rewardForLevel[0].winReward));
                EXPECT_GT(Count(Mask(f, ScreenRect(win->rewardText.get()), Gold)), 60)
                    << "the figure in gold";
            }
            Close();
        }
        // Leaves the battle so that the next language gets a newly built scene and HUD instead of
        // the captions already made.
        engine::SceneManager::LoadScene(kOtherScene);
        UIManager::Instance().HidePanel<GamePanel>();
        RunSeconds(0.6f);
    }

    const auto& font = engine::Font::Default();
    for (const char* name : names) {
        const Shot& en = shots[0][name];
        const Shot& zh = shots[1][name];
        EXPECT_NE(en.title, zh.title) << name;
        // Different strings alone would not prove different drawing: two titles drawn as the same
        // boxes would differ in text but hardly in ink.
        EXPECT_GT(Differing(en.ink, zh.ink), 60) << name << ": " << zh.title << " drawn unlike " << en.title;
        for (std::uint32_t cp : engine::Utf8::Decode(zh.title)) {
            // Skips code points below the CJK blocks, such as digits, Latin letters and spaces:
            // "1" (U+0031) is passed over, "第" (U+7B2C) is looked up.
            if (cp <= 0x2E80) continue;
            EXPECT_TRUE(font->GetGlyph(cp, 44).found) << zh.title << ": U+" << std::hex << cp;
        }
    }
}

TEST_F(BattleMenusScreenTest, TheHudsControlsFollowTheSafeAreaInset) {
    struct Shot {
        Rect pause, points, strip, start;
        FrameCapture frame;
    } shots[2];
    const int insets[] = {0, 200};
    for (int i = 0; i < 2; ++i) {
        // Drops the previous round's answer, then sets the new one before the battle opens, so the
        // HUD finds this round's inset when it asks.
        host->ClearAnswers();
        host->AnswerCalls("onChannelInfo", "callChannel",
                          "{\"safeSize\": " + std::to_string(insets[i]) + "}");
        OpenBattle(Language::English);
        if (HasFatalFailure()) return;
        // Gives the layout a few frames to settle before the rectangles are read.
        runtime->RunFrames(3);
        Shot& s = shots[i];
        s.pause = ScreenRect(hud->pauseBtn.get());
        s.points = ScreenRect(hud->pointsCount.get());
        s.strip = ScreenRect(hud->selectSoldierView.get()->transform());
        engine::GameObject* start = hud->startBattleBtn.get()->gameObject();
        start->SetActive(true);  // shown once a unit is placed; here it is in any case
        s.start = ScreenRect(hud->startBattleBtn.get());
        s.frame = Frame(std::string("hud-inset-") + std::to_string(insets[i]) + ".png");
        engine::SceneManager::LoadScene(kOtherScene);
        UIManager::Instance().HidePanel<GamePanel>();
        RunSeconds(0.6f);
    }
    // 200 reference units on a 960 x 540 screen are 150 pixels.
    const float shift = 200.f * kHeight / 720.f;
    EXPECT_NEAR(shots[1].pause.x - shots[0].pause.x, shift, 1.f) << "pause moves in from the left edge";
    // Controls on the right are compared by their right edge, which moves left, hence the minus
    // sign; the pause button is compared by its left edge.
    EXPECT_NEAR(shots[1].points.xMax() - shots[0].points.xMax(), -shift, 1.f) << "points from the right";
    EXPECT_NEAR(shots[1].start.xMax() - shots[0].start.xMax(), -shift, 1.f) << "start from the right";
    // The strip gives way on both sides, so it loses 2 x 150 = 300 pixels of width.
    EXPECT_NEAR(shots[0].strip.width - shots[1].strip.width, 2 * shift, 1.f) << "the card strip narrows";
    EXPECT_NEAR(shots[1].pause.y, shots[0].pause.y, 0.5f) << "the inset is left and right only";

    // And on screen: where the pause button was drawn, the battlefield shows through now.
    const Rect old = shots[0].pause;
    auto isButton = [](const Color& c) { return c.b > 0.25f && c.b < 0.4f && c.r < 0.2f; };
    // Both frames are read at the rectangle the button had without an inset. The first count shows
    // that the colour test finds the button at all; the second need only fall below half, since
    // the battlefield may have a few pixels of that colour.
    const int before = Count(Mask(shots[0].frame, old, isButton));
    const int after = Count(Mask(shots[1].frame, old, isButton));
    EXPECT_GT(before, 200);
    EXPECT_LT(after, before / 2);
}

}  // namespace
}  // namespace toyfront
