// The battle HUD over a battle, drawn off-screen in English and in Chinese: the cards show their
// faces and names, the Chinese names are real glyphs (not the font's missing boxes and not the
// English letters), and the health bar shows team 0's share in its colour.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes the two frames as hud-battle-en.png and hud-battle-zh.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/ui/Image.h"
#include "game/profile/GameContent.h"
#include "game/scenes/InterfaceArt.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class HudScreenTest : public ::testing::Test, public test::HudFixture {
protected:
    // Big enough for the picture in the README and for the card texts to be told apart.
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    static engine::RenderWindow* surface() { return test::OffscreenSurface::Get(); }
    static void SetUpTestSuite() {
        LoadContentOnce();
        test::OffscreenSurface::Open(kWidth, kHeight);
    }
    static void TearDownTestSuite() { test::OffscreenSurface::Close(); }

    void SetUp() override {
        ASSERT_TRUE(surface()) << "no off-screen GL surface: SDL's offscreen video driver needs libegl1, "
                                  "libegl-mesa0 and libgl1-mesa-dri (see the log above)";
        surface()->UpdateScreen();
        runtime = std::make_unique<engine::Runtime>();
        runtime->GetSystem<engine::RenderSystem>().setMsaaSamples(1);
        // The battle as the game draws it: its locations, camera rig and toys.
        BattleScene::options().playable = true;
        UnitLookRenderer::Enable();
        Start(*runtime, kWidth, kHeight);
        // The interface art the game loads at start, so the HUD is drawn as the player sees it.
        InterfaceArt::Register((GameContent::FindDirectory({}) / "art").string());
    }
    void TearDown() override {
        Stop();
        runtime.reset();
        BattleScene::options() = BattleScene::Options{};
    }

    // A campaign battle with the list open, card 0 picked and three units of ours placed.
    void OpenBattle(Language language) {
        LanguageManager::mLanguage = language;
        Load(GameType::Deafult);
        engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
        ASSERT_NE(cam, nullptr);
        if (!cam->GetComponent<engine::Camera>()) cam->AddComponent<engine::Camera>();
        BattleLinks::hud->ShowSelectSoldier();
        hud->selectedElementId = 0;
        for (int i = 0; i < 3; ++i) ASSERT_NE(Place(), nullptr);
        bc->RecalculateHealthSliderValue();
    }

    FrameCapture Frame(const char* file) {
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }

    static Rect ScreenRect(engine::Component* c) { return engine::RectTransform::Of(c)->worldRect(); }
    static bool OnScreen(const Rect& r) {
        return r.xMin() >= 0 && r.xMax() <= kWidth && r.yMin() >= 0 && r.yMax() <= kHeight;
    }

    // Dark pixels (text on the light card face) inside r, as a mask.
    static std::vector<bool> Ink(const FrameCapture& f, const Rect& r) {
        std::vector<bool> out;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
                out.push_back(Luma(f.GetPixel(x, y)) < 0.45f);
        return out;
    }
    static int Count(const std::vector<bool>& v) {
        int n = 0;
        for (bool b : v) n += b;
        return n;
    }
    static int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }
    static bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }

    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(HudScreenTest, CardsNamesAndHealthBarInEnglishAndChinese) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    struct Shot {
        Language language;
        const char* file;
        FrameCapture frame;
        std::vector<std::vector<bool>> names;
        std::vector<std::string> nameTexts;
    } shots[] = {{Language::English, "hud-battle-en.png", {}, {}, {}},
                 {Language::Chinese, "hud-battle-zh.png", {}, {}, {}}};

    int cardsOnScreen = 0;
    for (Shot& s : shots) {
        OpenBattle(s.language);
        if (HasFatalFailure()) return;
        s.frame = Frame(s.file);
        ASSERT_EQ(s.frame.width, kWidth);

        cardsOnScreen = 0;
        for (int i = 0; i < GamePanel::kCardCount; ++i) {
            SoldierEnitty* card = Card(i);
            const Rect r = ScreenRect(card);
            if (!OnScreen(r)) continue;  // scrolled out of the list's window
            ++cardsOnScreen;
            // The face colour near the upper left corner, past the rounding, beside the picture.
            const Color face =
                s.frame.GetPixel(static_cast<int>(r.xMin() + 14), static_cast<int>(r.yMax() - 16));
            EXPECT_TRUE(Near(face, card->selectImg.get()->color()))
                << "card " << i << " face " << face.r << "," << face.g << "," << face.b;
            s.names.push_back(Ink(s.frame, ScreenRect(card->nameText.get())));
            s.nameTexts.push_back(TextOf(card->nameText));
            EXPECT_GT(Count(s.names.back()), 25) << "card " << i << " shows its name " << s.nameTexts.back();
            EXPECT_GT(Count(Ink(s.frame, ScreenRect(card->hpText.get()))), 10)
                << "card " << i << " armour figure";
        }
        EXPECT_GE(cardsOnScreen, 6) << "most of the list is in view";

        // The bar along its middle row: blue for team 0's share, red for the rest.
        const Rect bar = ScreenRect(hud->allHealthSlider.get());
        const int y = static_cast<int>(bar.y + bar.height / 2);
        int blue = 0, red = 0;
        for (int x = static_cast<int>(bar.xMin() + 8); x < static_cast<int>(bar.xMax() - 8); ++x) {
            const Color c = s.frame.GetPixel(x, y);
            blue += c.b > 0.8f && c.r < 0.4f;
            red += c.r > 0.8f && c.b < 0.4f;
        }
        const float share = hud->allHealthSlider.get()->value();
        ASSERT_GT(blue + red, 0);
        EXPECT_GT(share, 0.f);
        EXPECT_LT(share, 1.f);
        EXPECT_NEAR(static_cast<float>(blue) / static_cast<float>(blue + red), share, 0.05f)
            << "bar drawn at its value";

        // The points box in the top right shows its figure in gold.
        int gold = 0;
        const Rect points = ScreenRect(hud->pointsCount.get());
        for (int py = static_cast<int>(points.yMin()); py < static_cast<int>(points.yMax()); ++py)
            for (int px = static_cast<int>(points.xMin()); px < static_cast<int>(points.xMax()); ++px) {
                const Color c = s.frame.GetPixel(px, py);
                gold += c.r > 0.8f && c.g > 0.7f && c.b < 0.55f;
            }
        EXPECT_GT(gold, 40) << "points text drawn";

        engine::SceneManager::LoadScene(kOtherScene);
        UIManager::Instance().HidePanel<GamePanel>();
        RunSeconds(0.6f);
    }

    // The same cards, two pictures of their names; the Chinese ones from real glyphs.
    ASSERT_EQ(shots[0].names.size(), shots[1].names.size());
    const auto& font = engine::Font::Default();
    for (std::size_t i = 0; i < shots[1].names.size(); ++i) {
        const std::string& zh = shots[1].nameTexts[i];
        if (zh == shots[0].nameTexts[i]) continue;  // a name the table leaves English
        EXPECT_GT(Differing(shots[0].names[i], shots[1].names[i]), 40)
            << zh << " drawn differently from " << shots[0].nameTexts[i];
        for (std::uint32_t cp : engine::Utf8::Decode(zh)) {
            if (cp <= 0x2E80) continue;  // Latin letters and spaces
            EXPECT_TRUE(font->GetGlyph(cp, 17).found) << zh << ": U+" << std::hex << cp;
        }
    }
    EXPECT_EQ(shots[1].nameTexts.front(), "新兵");
}

}  // namespace
}  // namespace toyfront
