// Every classic menu drawn off-screen in English and in Chinese: each page draws its title, the
// texts it shows have real glyphs in the font (no missing boxes), the Chinese title differs from
// the English one, and labels outside the scroll lists lie on the screen.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes the frames as classic-<menu>-<en|zh>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/ui/Mask.h"
#include "tests/classic/ClassicFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

// Runs the real menu scene in a runtime that renders to an off-screen window, captures the frame
// for each page, and judges both the pixels and the page's text components. The surface is opened
// once for the suite, while SetUp builds a fresh runtime on it and TearDown drops that runtime
// before the surface closes. Inside the test the English pass has to come first: it stores one
// mask of title pixels per menu, and the Chinese pass compares its own masks with those by menu
// index.
class ClassicScreenTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    static engine::RenderWindow* surface() { return test::OffscreenSurface::Get(); }
    static void SetUpTestSuite() {
        LoadContentOnce();
        test::OffscreenSurface::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() { test::OffscreenSurface::Close(); }

    void SetUp() override {
        // A fatal failure here leaves SetUp and skips the test body, so the lines below never
        // dereference a null surface.
        ASSERT_TRUE(surface()) << test::OffscreenSurface::kMissing;
        surface()->UpdateScreen();
        runtime = std::make_unique<engine::Runtime>();
        // One sample per pixel, so multisampling does not blend shape edges in the captured
        // pixels.
        runtime->GetSystem<engine::RenderSystem>().setMsaaSamples(1);
        Start(*runtime, nullptr, kWidth, kHeight);
    }
    void TearDown() override {
        // Stop comes first, while the runtime that was handed to Start still exists.
        Stop();
        runtime.reset();
    }

    FrameCapture Frame(const std::string& file) {
        // The page is switched just before this call, so frames must run before the capture shows
        // it.
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }
    // Bright pixels (white or gold text on the dark panels) inside r.
    static std::vector<bool> Ink(const FrameCapture& f, const Rect& r) {
        // The mask is filled row by row over r clipped to the screen. For x 10 to 14 and y 0 to 2
        // it has 8 entries, and entry 5 is the pixel x=11, y=1. A rectangle wholly outside the
        // screen gives an empty mask.
        std::vector<bool> out;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x) {
                const Color c = f.GetPixel(x, y);
                // Blue is left out of the test so that gold passes as well as white: (1, 0.8, 0.2)
                // counts as ink, while pure red fails on its green part.
                out.push_back(c.r > 0.7f && c.g > 0.6f);
            }
        return out;
    }
    static int Count(const std::vector<bool>& v) {
        int n = 0;
        for (bool b : v) n += b;
        return n;
    }
    static bool InScrollList(engine::Component* c) {
        // Content under a Mask is clipped and may be scrolled out of view, so its position says
        // nothing about the layout of the page.
        return c->gameObject()->GetComponentInParent<engine::Mask>() != nullptr;
    }

    // Held by pointer so that it can be built after the surface check and destroyed in TearDown,
    // while the window is still open.
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(ClassicScreenTest, EveryMenuInEnglishAndChinese) {
    // The glyph checks below go through this font, so the test stops here when there is none.
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    // Indexed by menu number, so the order must follow the controller's menus and the list needs
    // an entry for each of the kMenuCount pages.
    const char* names[] = {"side", "enemy-or-upgrades", "battle-map", "upgrades", "levels",
                           "main", "achievements",      "profile"};
    std::vector<std::vector<bool>> englishTitles;
    const auto& font = engine::Font::Default();
    for (Language language : {Language::English, Language::Chinese}) {
        // The language is set before the scene is loaded, so texts filled in during loading
        // already use it.
        LanguageManager::mLanguage = language;
        LoadMenu();
        // A profile with some history, so the screens show real figures.
        pd->countWins = 3;
        pd->enemyCountry = 1;
        // complitedMissions is indexed by the enemy side: side 0 has won 4 missions against side
        // 1, the enemy selected above.
        pd->countrys[0].complitedMissions[1] = 4;
        pd->countrys[0].battlesCount = 5;
        pd->setGold(1500);
        pd->countrys[0].possibleVehicles[0].upgrades = {3, 1, 2, 0, 1};
        AchievementsData::instance->at(0)->info = AchievementSaveData(true, 1, true);
        AchievementsData::instance->at(3)->info.value = 3;
        for (int m = 0; m < MenuController::kMenuCount; ++m) {
            SCOPED_TRACE(std::string(names[m]) + (language == Language::Chinese ? " zh" : " en"));
            mc->ShowMenu(m);
            const FrameCapture f = Frame(std::string("classic-") + names[m] +
                                         (language == Language::Chinese ? "-zh.png" : "-en.png"));
            ASSERT_EQ(f.width, kWidth);
            engine::GameObject* page = mc->menus[static_cast<std::size_t>(m)].get();
            engine::Text* title =
                page->transform()->Find("Title")->gameObject()->GetComponent<engine::Text>();
            const std::vector<bool> ink = Ink(f, engine::RectTransform::Of(title)->worldRect());
            // A title that was not drawn would leave next to no bright pixels in its rectangle,
            // and the count would stay below the limit.
            EXPECT_GT(Count(ink), 150) << "the title " << title->text() << " is drawn";
            if (language == Language::English) {
                englishTitles.push_back(ink);
            } else {
                // Only the length common to both masks is compared, since the two title rectangles
                // may differ in size. The English mask for m is there because the first pass
                // pushed one per menu in this same order, and a failed ASSERT would have ended the
                // whole test.
                int differing = 0;
                for (std::size_t i = 0;
                     i < ink.size() && i < englishTitles[static_cast<std::size_t>(m)].size(); ++i)
                    differing += ink[i] != englishTitles[static_cast<std::size_t>(m)][i];
                EXPECT_GT(differing, 100) << "the Chinese title " << title->text();
            }
            for (engine::Text* t : page->GetComponentsInChildren<engine::Text>(false)) {
                // Control characters such as a line break (0x0A) have no glyph of their own and
                // pass without a lookup. Other code points are looked up at the size of the text
                // that shows them.
                for (std::uint32_t cp : engine::Utf8::Decode(t->text()))
                    EXPECT_TRUE(cp < 0x20 || font->GetGlyph(cp, t->fontSize()).found)
                        << t->gameObject()->name() << " '" << t->text() << "': U+" << std::hex << cp;
                // The skip stands after the glyph loop on purpose: labels in scroll lists are
                // still checked for missing characters, just not for their position.
                if (InScrollList(t) || t->text().empty()) continue;
                const Rect r = engine::RectTransform::Of(t)->worldRect();
                // One pixel of slack allows for fractional layout: a label from x = -0.5 to 1280.5
                // still passes.
                EXPECT_TRUE(r.xMin() >= -1 && r.xMax() <= kWidth + 1 && r.yMin() >= -1 &&
                            r.yMax() <= kHeight + 1)
                    << t->gameObject()->name() << " '" << t->text() << "' lies off the screen";
            }
        }
    }
}

}  // namespace
}  // namespace toyfront
