// Every menu-side panel drawn off-screen at the 1280 x 720 reference, in English and in Chinese:
// its controls lie on the screen and are drawn (not blank), its texts change with the language
// (Chinese glyphs, not the English letters), and the host's safe-area inset moves the controls
// pinned to the left and right edges.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes every frame there as menu-<panel>-<en|zh>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "game/panels/ExitPanel.h"
#include "game/panels/LevelPanel.h"
#include "game/panels/LoadPanel.h"
#include "game/panels/LogoutPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuScene.h"
#include "game/panels/SelectPanel.h"
#include "game/panels/SelectSoldierPanel.h"
#include "game/panels/SettingPanel.h"
#include "game/panels/SoldierItem.h"
#include "game/panels/SoldierLevelPanel.h"
#include "game/panels/StartPanel.h"
#include "game/panels/StartScene.h"
#include "game/panels/UnlockPanel.h"
#include "tests/playloop/PlayLoopFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront::test {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

// Draws the menu panels on an off-screen surface of this size and judges the captured pixels
// together with the layout rectangles. Prepare stores the same player state each time and loads
// the menu; a screen then opens its panel and names its controls, Frame captures the picture, and
// Levels and Ink measure it. The suite shares one surface, while panels and host answers are
// cleared between screens so that nothing carries over. OnScreen compares against these two
// constants, so they must match the size the surface is opened with.
constexpr int kWidth = 1280, kHeight = 720;

// The weights add up to 1, so colour channels from 0 to 1 give a result from 0 to 1. Levels relies
// on that range for its array index.
float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class MenuScreenTest : public PlayLoopFixture {
protected:
    static engine::RenderWindow* surface() { return test::OffscreenSurface::Get(); }
    // This hides the base class's static function of the same name, so it has to call it itself
    // before opening the surface.
    static void SetUpTestSuite() {
        PlayLoopFixture::SetUpTestSuite();
        test::OffscreenSurface::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() { test::OffscreenSurface::Close(); }

    // A fatal failure here keeps the test body from running, which is why the tests use surface()
    // without checking it.
    void SetUp() override {
        ASSERT_TRUE(surface()) << "no off-screen GL surface (libegl1, libegl-mesa0, libgl1-mesa-dri)";
        surface()->UpdateScreen();
        ASSERT_NE(engine::Font::Default(), nullptr);
    }

    // Two frames run before the capture, so that changes made just before the call are laid out
    // and drawn. The file is written only when the environment variable is set; the returned
    // picture does not depend on it.
    FrameCapture Frame(const std::string& file) {
        Frames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }

    // The world rectangle is used directly as pixels, which holds while the canvas is laid out at
    // the surface's own size.
    static Rect ScreenRect(engine::Component* c) { return engine::RectTransform::Of(c)->worldRect(); }
    static bool OnScreen(const Rect& r) {
        // Half a pixel of slack on each side keeps rounding in the layout from failing a control
        // that sits flush with the edge.
        return r.xMin() >= -0.5f && r.xMax() <= kWidth + 0.5f && r.yMin() >= -0.5f &&
               r.yMax() <= kHeight + 0.5f;
    }
    // Distinct luma levels (in 16 steps) inside r: a drawn control has its face, its edge and its
    // label or icon; an undrawn spot shows one flat colour.
    static int Levels(const FrameCapture& f, const Rect& r) {
        // Seventeen slots, because pure white gives 1 * 16 = 16 while the other lumas fall into 0
        // to 15. Pure green, for example, has luma 0.587, so 9.39 is cut to slot 9.
        bool seen[17] = {};
        int n = 0;
        // Steps of 2 on both axes look at about a quarter of the pixels. Callers must pass a
        // rectangle that lies on the screen, since the coordinates are not clipped here.
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); y += 2)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); x += 2) {
                const int level = static_cast<int>(Luma(f.GetPixel(x, y)) * 16.f);
                // The assignment yields true, which adds 1, so a level is marked and counted in
                // one go the first time it turns up.
                if (!seen[level]) n += seen[level] = true;
            }
        return n;
    }
    // Bright pixels (text is white or gold on the dark panels) inside r, as a mask.
    static std::vector<bool> Ink(const FrameCapture& f, const Rect& r) {
        // The mask is filled row by row, so one index means the same spot in two masks taken from
        // rectangles of the same size. Differing depends on that.
        std::vector<bool> out;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
                out.push_back(Luma(f.GetPixel(x, y)) > 0.7f);
        return out;
    }
    static int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        // Positions are compared up to the end of the shorter mask, so the same amount of ink in
        // other places still counts as a difference.
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }

    // One entry of the screen table. Its name goes into the failure trace and the picture's file
    // name, and open runs after Prepare, when the menu scene is already loaded.
    struct Screen {
        const char* name;
        // Opens the panel in the menu scene; returns the controls to check and the title to read.
        std::function<void(std::vector<engine::Component*>& controls, engine::Component*& title)> open;
    };

    // A channel with every host page, the exit question and advert icons, answered at once.
    static constexpr const char* kFullChannel =
        R"({"moreGames": true, "ysclBtn": true, "showMail": true, "mail": "help@toyfront.example",
            "showAdIcon": true, "showLogout": true, "showExit": true})";

    // The host's answer and the stored values have to be in place before the load at the end,
    // because the home panel takes them up as the scene opens.
    void Prepare() {
        host->ClearAnswers();
        host->AnswerCalls("onChannelInfo", "callChannel", kFullChannel);
        engine::Settings::SetInt("KorvessaPackGetState", 1);
        engine::Settings::SetInt("FirstKorvessaValue", 1);
        engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, "");
        brawn().setCoins(1250);
        brawn().setBrawns(7);
        // With 7 of 10 stamina and 95 seconds gone, the timer is running. Without it brawnsTime
        // would be hidden and fail the home screen's check for active controls.
        brawn().setGetBrawnsTime(BrawnManager::FormatStamp(now - std::chrono::seconds(95)));
        brawn().setLevels(4);
        Load(MenuScene::kName);
    }
    template <class T>
    T* Show() {
        // The half second lets the panel finish opening before its rectangles are read and the
        // picture is taken.
        T* p = ui().ShowPanel<T>();
        Seconds(0.5f);
        return p;
    }
    static engine::Component* TitleOf(BasePanel* p) {
        // The search goes by object name and takes the first match; a panel without such a text
        // gives null, which the test asserts against.
        for (engine::Text* t : p->gameObject()->GetComponentsInChildren<engine::Text>())
            if (t->gameObject()->name() == "Title") return t;
        return nullptr;
    }
};

TEST_F(MenuScreenTest, EveryPanelIsDrawnOnScreenInBothLanguages) {
    const Screen screens[] = {
        {"home",
         [&](auto& c, auto& title) {
             // The home panel came up with the scene, so it is looked up here, whereas the other
             // entries open theirs.
             MainPanel* p = Panel<MainPanel>();
             c = {p->playModeOneBtn.get(), p->playModeTwoBtn.get(), p->settingBtn.get(), p->coinsBtn.get(),
                  p->brawnBtn.get(),       p->packBtn.get(),        p->shopBtn.get(),    p->moveBtn.get(),
                  p->privacyBtn.get(),     p->coins.get(),          p->brawns.get(),     p->brawnsTime.get()};
             title = TitleOf(p);
         }},
        {"sides",
         [&](auto& c, auto& title) {
             auto* p = Show<SelectSoldierPanel>();
             c = {p->closeBtn.get(), p->silderOneBtn.get(), p->silderTwoBtn.get(), p->silderThreeBtn.get()};
             title = TitleOf(p);
         }},
        {"play",
         [&](auto& c, auto& title) {
             auto* p = Show<SelectPanel>();
             c = {p->closeBtn.get(), p->playBtn.get(), p->levelUpBtn.get()};
             title = TitleOf(p);
         }},
        {"soldiers",
         [&](auto& c, auto& title) {
             auto* p = Show<SoldierLevelPanel>();
             c = {p->closeBtn.get(), p->coins.get()};
             for (auto& card : p->soldierItems) c.push_back(card.get()->levelUpBtn.get());
             title = TitleOf(p);
         }},
        {"level-select",
         [&](auto& c, auto& title) {
             auto* p = Show<LevelPanel>();
             c = {p->closeBtn.get(), p->prevBtn.get(), p->nextBtn.get(), p->unlockBtn.get()};
             for (int i = 0; i < LevelPanel::kLevelsPerPage; ++i)
                 c.push_back(p->levelButtons[static_cast<std::size_t>(i)].get()->transform());
             title = TitleOf(p);
         }},
        {"unlock",
         [&](auto& c, auto& title) {
             auto* p = Show<UnlockPanel>();
             c = {p->closeBtn.get(), p->unLockBtn.get()};
             title = TitleOf(p);
         }},
        {"settings",
         [&](auto& c, auto& title) {
             auto* p = Show<SettingPanel>();
             // The exit, logout and mail controls must be active as well, so this entry depends on
             // the matching keys in kFullChannel.
             c = {p->closeBtn.get(), p->musicCloseBtn.get(), p->soundCloseBtn.get(),
                  p->exitBtn.get(),  p->logoutBtn.get(),     p->email.get()};
             title = TitleOf(p);
         }},
        {"exit",
         [&](auto& c, auto& title) {
             auto* p = Show<ExitPanel>();
             c = {p->noBtn.get(), p->yesBtn.get()};
             title = TitleOf(p);
         }},
        {"logout",
         [&](auto& c, auto& title) {
             auto* p = Show<LogoutPanel>();
             c = {p->noBtn.get(), p->yesBtn.get()};
             title = TitleOf(p);
         }},
        {"loading",
         [&](auto& c, auto& title) {
             // Opened without Show, because the picture has to be taken while the loading runs:
             // GoMain starts it with an empty callback, and the capture follows 0.45 seconds
             // later.
             auto* p = ui().ShowPanel<LoadPanel>();
             p->GoMain([] {});
             Seconds(0.45f);
             c = {p->slider.get(), p->bgImg.get()};
             title = TitleOf(p);
         }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        // Kept outside the language loop, index 0 for English and 1 for Chinese, so that the two
        // titles can be compared after both passes.
        std::vector<bool> titles[2];
        int lang = 0;
        for (Language language : {Language::English, Language::Chinese}) {
            // Set before Prepare loads the scene, so the panels fill their texts in this language
            // from the start.
            LanguageManager::mLanguage = language;
            Prepare();
            std::vector<engine::Component*> controls;
            engine::Component* title = nullptr;
            s.open(controls, title);
            const FrameCapture f = Frame(std::string("menu-") + s.name + (lang == 0 ? "-en.png" : "-zh.png"));
            ASSERT_EQ(f.width, kWidth);
            for (engine::Component* c : controls) {
                ASSERT_NE(c, nullptr);
                const Rect r = ScreenRect(c);
                EXPECT_TRUE(OnScreen(r)) << c->gameObject()->name() << " at " << r.x << "," << r.y;
                EXPECT_TRUE(c->gameObject()->activeInHierarchy()) << c->gameObject()->name();
                // A flat patch gives one level, and a bare face with an edge gives two, so three
                // asks for some label or icon as well.
                EXPECT_GE(Levels(f, r), 3) << c->gameObject()->name() << " is drawn";
            }
            ASSERT_NE(title, nullptr);
            titles[lang] = Ink(f, ScreenRect(title));
            EXPECT_GT(std::count(titles[lang].begin(), titles[lang].end(), true), 60) << "the title is drawn";
            ++lang;
            // Leave the menu clean for the next screen.
            for (const char* key :
                 {"SelectSoldierPanel", "SelectPanel", "SoldierLevelPanel", "LevelPanel", "UnlockPanel",
                  "SettingPanel", "ExitPanel", "LogoutPanel", "LoadPanel", "MainPanel"})
                ui().HidePanel(key);
            // The home panel was hidden too, so the next Prepare gets a new one, and that panel
            // must find only the answers registered for it.
            host->ClearAnswers();
            Seconds(0.6f);
        }
        EXPECT_GT(Differing(titles[0], titles[1]), 60) << "the Chinese title is not the English one";
    }
}

TEST_F(MenuScreenTest, TheConsentOverTheStartScreen) {
    for (Language language : {Language::English, Language::Chinese}) {
        LanguageManager::mLanguage = language;
        Load(StartScene::kName);
        // The host's message is what brings up the consent; the wait after it also gives the start
        // bar time to fill, which is checked below.
        host->Send("callSHowPP", "show");
        Seconds(1.2f);
        const FrameCapture f =
            Frame(language == Language::English ? "menu-consent-en.png" : "menu-consent-zh.png");
        TarnPrivacyPolicy* pp = engine::Object::FindObjectOfType<TarnPrivacyPolicy>();
        // Fatal, because the loop below follows pp and its view.
        ASSERT_TRUE(pp && pp->viewShown());
        for (auto* b : pp->view.get()->GetComponentsInChildren<engine::Button>()) {
            EXPECT_TRUE(OnScreen(ScreenRect(b))) << b->gameObject()->name();
            EXPECT_GE(Levels(f, ScreenRect(b)), 3) << b->gameObject()->name();
        }
        StartPanel* start = Panel<StartPanel>();
        ASSERT_NE(start, nullptr);
        EXPECT_GE(start->slider.get()->value(), 1.f) << "the bar is full behind the question";
        // Agreeing closes the question, and the stored consent is then emptied so that the second
        // language is asked again.
        pp->onEnter();
        Seconds(0.7f);
        engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, "");
    }
}

TEST_F(MenuScreenTest, TheSafeAreaInsetMovesTheControlsAtTheSides) {
    struct Row {
        int inset;
        float leftX, rightX;
    } rows[2] = {};
    for (int i = 0; i < 2; ++i) {
        rows[i].inset = i * 100;
        Prepare();
        // Prepare has already loaded the menu with the full channel. The answer is therefore
        // replaced, the home panel hidden and the scene loaded once more, so that a new panel
        // receives the inset.
        host->ClearAnswers();
        host->AnswerCalls("onChannelInfo", "callChannel",
                          "{\"safeSize\": " + std::to_string(rows[i].inset) + "}");
        ui().HidePanel<MainPanel>();
        Seconds(0.6f);
        Load(MenuScene::kName);
        MainPanel* p = Panel<MainPanel>();
        Frame(i == 0 ? "menu-home-inset0.png" : "menu-home-inset100.png");
        // Both controls are measured by their x alone. Their widths stay the same, so the change
        // in x equals the distance moved on either side.
        rows[i].leftX = ScreenRect(p->coinsBtn.get()).x;
        rows[i].rightX = ScreenRect(p->settingBtn.get()).x;
        ui().HidePanel<MainPanel>();
        Seconds(0.6f);
    }
    EXPECT_NEAR(rows[1].leftX - rows[0].leftX, 100.f, 0.5f) << "the left purse moves in with the left edge";
    // The operands are swapped compared with the left side, because moving inward from the right
    // makes x smaller; an inset of 100 thus gives +100 in both checks.
    EXPECT_NEAR(rows[0].rightX - rows[1].rightX, 100.f, 0.5f)
        << "the settings button moves in with the right edge";
}

}  // namespace
}  // namespace toyfront::test
