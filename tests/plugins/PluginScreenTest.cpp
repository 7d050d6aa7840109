// The daily reward panel and the prize wheel drawn off-screen in English and in Chinese: titles
// drawn and different between the languages, every glyph in the font, every label on the
// screen, today's card framed, and the sector under the wheel's pointer that of the paid prize.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes the frames as plugins-<panel>-<en|zh>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/ui/Image.h"
#include "game/panels/RewardArt.h"
#include "game/plugins/DailyRewardUIHandler.h"
#include "game/plugins/PluginMenuPanels.h"
#include "game/plugins/RewardSpinScript.h"
#include "game/plugins/RewardSpinUIHandler.h"
#include "game/plugins/SpinWheel.h"
#include "game/plugins/SpinWheelArt.h"
#include "game/profile/DateTimeText.h"
#include "tests/classic/ClassicFixture.h"
#include "tests/plugins/TzScope.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;
using namespace std::chrono;

// Builds the menu scene over one off-screen window shared by the suite, then opens the daily
// reward panel and the prize wheel once per language and judges captured pixels next to live UI
// objects. The English pass runs first and leaves its title masks behind, because the Chinese pass
// is compared with them. Frame runs two frames before it captures, so what a click has just
// changed can reach the picture. SetUp fixes the clock and the fixture fixes the time zone, which
// keeps the reward day the same on every run.
class PluginScreenTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // Null when there is no surface to draw on; SetUp asserts on it first, so the rest of the
    // fixture uses the pointer without checking.
    static engine::RenderWindow* surface() { return test::OffscreenSurface::Get(); }
    static void SetUpTestSuite() {
        LoadContentOnce();
        test::OffscreenSurface::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() { test::OffscreenSurface::Close(); }

    void SetUp() override {
        ASSERT_TRUE(surface()) << test::OffscreenSurface::kMissing;
        // 09:00 on 7 January 2026, one day after the check date the test stores, so the panel sees
        // a visit on the following day.
        DateTimeText::setClock([] { return DateTime(sys_days(2026y / 1 / 7) + 9h); });
        surface()->UpdateScreen();
        runtime = std::make_unique<engine::Runtime>();
        // One sample per pixel keeps multisampling from blending edges, so the sampled colours and
        // ink masks stay crisp.
        runtime->GetSystem<engine::RenderSystem>().setMsaaSamples(1);
        Start(*runtime, nullptr, kWidth, kHeight);
    }
    void TearDown() override {
        // Stop comes first, while the runtime handed to Start still exists. Resetting the clock
        // afterwards keeps the fixed date from leaking into later tests.
        Stop();
        runtime.reset();
        DateTimeText::setClock(nullptr);
    }

    FrameCapture Frame(const std::string& file) {
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        // The PNG is a by-product for looking at: without the variable nothing is written, and the
        // capture is returned either way.
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }
    // Turns a rectangle into a mask with one entry per pixel, row by row, clipped to the screen.
    // Blue is ignored, so white and gold both count as ink. A rectangle 10 wide and 5 high gives
    // 50 entries, and entry 23 is row 2, column 3; comparing two masks by index therefore makes
    // sense only for rectangles of the same width.
    static std::vector<bool> Ink(const FrameCapture& f, const Rect& r) {
        std::vector<bool> out;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x) {
                const Color c = f.GetPixel(x, y);
                out.push_back(c.r > 0.7f && c.g > 0.6f);
            }
        return out;
    }
    static int Count(const std::vector<bool>& v) {
        int n = 0;
        for (bool b : v) n += b;
        return n;
    }
    // Compares each channel on its own and ignores alpha. The default tolerance of 0.06 is about
    // 15 steps of 255.
    static bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
    // Every shown text of the panel: real glyphs, inside the screen.
    static void ExpectReadable(engine::GameObject* panel) {
        const auto& font = engine::Font::Default();
        for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>(false)) {
            // Code points below 0x20, such as a line break, are exempt because they draw no glyph.
            // The others are looked up at the text's own size.
            for (std::uint32_t cp : engine::Utf8::Decode(t->text()))
                EXPECT_TRUE(cp < 0x20 || font->GetGlyph(cp, t->fontSize()).found)
                    << t->gameObject()->name() << " '" << t->text() << "': U+" << std::hex << cp;
            // An empty text draws nothing, so where its rectangle lies does not matter.
            if (t->text().empty()) continue;
            const Rect r = engine::RectTransform::Of(t)->worldRect();
            // Judges the text's rectangle, not its drawn pixels, with one pixel of slack for
            // rounding: x may run from -1 to 1281 and y from -1 to 721.
            EXPECT_TRUE(r.xMin() >= -1 && r.xMax() <= kWidth + 1 && r.yMin() >= -1 && r.yMax() <= kHeight + 1)
                << t->gameObject()->name() << " '" << t->text() << "' lies off the screen";
        }
    }
    // Both panels keep their title under this child path; renaming either object breaks the
    // lookup.
    static engine::Text* Title(engine::GameObject* panel) {
        return panel->transform()->Find("Window/Title")->gameObject()->GetComponent<engine::Text>();
    }

    // Held by pointer so that SetUp can create it after the surface is ready and TearDown can
    // destroy it before the suite closes that surface.
    std::unique_ptr<engine::Runtime> runtime;
    // Constructed with the fixture, so the zone is in force before SetUp runs and the local day
    // matches the UTC day of the fixed clock.
    test::TzScope tz{"UTC0"};
};

TEST_F(PluginScreenTest, TheDailyRewardPanelAndTheWheelInEnglishAndChinese) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    // Index 0 holds the daily title's mask and index 1 the wheel's; both are filled in the English
    // pass.
    std::vector<bool> englishTitles[2];
    for (Language language : {Language::English, Language::Chinese}) {
        const std::string lang = language == Language::Chinese ? "zh" : "en";
        SCOPED_TRACE(lang);
        // Set before the menu is loaded and the panels are opened, so that their texts are
        // produced in this language.
        LanguageManager::mLanguage = language;
        LoadMenu();
        pd->setGold(1500);
        mc->UpdateMoneyTexts();
        // The menu's two buttons are on the main page.
        Frame("plugins-menu-" + lang + ".png");
        ASSERT_NE(ButtonNamed(PluginMenuPanels::kDailyButton), nullptr);
        ASSERT_NE(ButtonNamed(PluginMenuPanels::kWheelButton), nullptr);

        // The daily reward on its third day.
        engine::Settings::SetString("CheckDailyReward", "2026-01-06T00:00:00+00:00");
        engine::Settings::SetInt("CheckDailyRewardDays", 3);
        engine::Settings::SetInt("IsDailyRewardClaimed", 1);
        Click(ButtonNamed(PluginMenuPanels::kDailyButton));
        DailyRewardUIHandler* daily = DailyRewardUIHandler::instance();
        engine::GameObject* dailyPanel = daily->panel.get();
        ASSERT_TRUE(dailyPanel->activeInHierarchy());
        FrameCapture f = Frame("plugins-daily-" + lang + ".png");
        const std::vector<bool> ink = Ink(f, engine::RectTransform::Of(Title(dailyPanel))->worldRect());
        EXPECT_GT(Count(ink), 150) << "the title is drawn";
        ExpectReadable(dailyPanel);
        // Today's card (day 3) has its gold frame showing around it; day 2's has none.
        for (int day : {2, 3}) {
            // Cards are reached through their star, whose parent is the card. The list is
            // zero-based, so day 3 is stars[2].
            const Rect card = engine::RectTransform::Of(daily->stars[static_cast<std::size_t>(day - 1)]
                                                            .get()
                                                            ->transform()
                                                            ->parent()
                                                            ->gameObject()
                                                            ->GetComponent<engine::Image>())
                                  ->worldRect();
            // Three pixels left of the card at half its height: outside the card itself, where
            // only a surrounding frame can be gold.
            const Color beside =
                f.GetPixel(static_cast<int>(card.xMin()) - 3, static_cast<int>(card.center().y));
            // The equality checks both directions: day 3 must be gold here and day 2 must not be.
            EXPECT_EQ(Near(beside, RewardArt::kGold, 0.1f), day == 3) << "day " << day << " frame";
        }
        if (language == Language::English)
            englishTitles[0] = ink;
        else {
            // Counts the positions where the two masks disagree, up to the shorter length, so a
            // title left in English would give a count near 0.
            int differing = 0;
            for (std::size_t i = 0; i < ink.size() && i < englishTitles[0].size(); ++i)
                differing += ink[i] != englishTitles[0][i];
            EXPECT_GT(differing, 100) << "the Chinese title";
        }
        daily->OnHideClick();

        // The wheel after a spin: the pop-up, then the wheel standing on the paid prize.
        Click(ButtonNamed(PluginMenuPanels::kWheelButton));
        RewardSpinUIHandler* ui = RewardSpinUIHandler::instance();
        engine::GameObject* wheelPanel = ui->panel.get();
        ASSERT_TRUE(wheelPanel->activeInHierarchy());
        f = Frame("plugins-wheel-" + lang + ".png");
        const std::vector<bool> wheelInk = Ink(f, engine::RectTransform::Of(Title(wheelPanel))->worldRect());
        EXPECT_GT(Count(wheelInk), 150);
        ExpectReadable(wheelPanel);
        if (language == Language::English)
            englishTitles[1] = wheelInk;
        else {
            int differing = 0;
            for (std::size_t i = 0; i < wheelInk.size() && i < englishTitles[1].size(); ++i)
                differing += wheelInk[i] != englishTitles[1][i];
            EXPECT_GT(differing, 100) << "the Chinese wheel title";
        }
        SpinWheel* wheel = SpinWheel::instance();
        for (int seed = 3; seed < 60; ++seed) {  // a seed whose prize is not at the top at rest
            engine::Random::InitState(static_cast<std::uint64_t>(seed));
            // This trial draw uses up random state, so the generator is seeded again below and the
            // click's spin can repeat the same draw. Prize 0 is passed over because a wheel that
            // never turned would also show it.
            const int draw = RewardSpinScript::instance()->spinWheelSetup.GetRandItem();
            if (draw != 0) {
                engine::Random::InitState(static_cast<std::uint64_t>(seed));
                break;
            }
        }
        Click(ButtonNamed("SpinBtn"));
        ASSERT_TRUE(wheel->spinning);
        // Must outlast the longest spin of the shipped table, or the assertion after it fails.
        RunSeconds(12);
        ASSERT_FALSE(wheel->spinning);
        const int prize = wheel->itemNumber;
        Frame("plugins-wheel-result-" + lang + ".png");
        ExpectReadable(wheelPanel);
        // The first close removes only the pop-up, which would otherwise cover the wheel in the
        // next capture; the last close below hides the panel.
        ui->OnCloseClick();  // the pop-up
        f = Frame("plugins-wheel-stopped-" + lang + ".png");
        const Rect rim =
            engine::RectTransform::Of(
                wheelPanel->transform()->Find("Window/Rim")->gameObject()->GetComponent<engine::Image>())
                ->worldRect();
        // Just inside the rim under the pointer: the paid prize's sector colour.
        const float scale = rim.width / 506.f;
        const Color under =
            f.GetPixel(static_cast<int>(rim.center().x), static_cast<int>(rim.center().y + 214 * scale));
        const auto& prizes = RewardSpinScript::instance()->spinWheelSetup.rewardsList;
        EXPECT_TRUE(Near(under, SpinWheelArt::SectorColor(prizes, prize)))
            << "prize " << prize << " pixel " << under.r << "," << under.g << "," << under.b;
        ui->OnCloseClick();
        EXPECT_FALSE(wheelPanel->activeInHierarchy());
    }
}

}  // namespace
}  // namespace toyfront
