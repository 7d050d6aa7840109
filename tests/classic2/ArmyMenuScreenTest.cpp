// The army choice of a classic battle drawn off-screen over the battle, in English and in
// Chinese: the cards show their names and figures (the Chinese names as real glyphs, drawn
// differently from the English ones), the pick wears the gold frame, the types the points left
// cannot pay for are drawn darker, and the whole menu lies on the screen.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes the frames as classic-army-en.png and classic-army-zh.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/classic2/ArmyFixture.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class ArmyMenuScreenTest : public ::testing::Test, public test::ArmyFixture {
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
        ASSERT_TRUE(surface()) << test::OffscreenSurface::kMissing;
        surface()->UpdateScreen();
        runtime = std::make_unique<engine::Runtime>();
        runtime->GetSystem<engine::RenderSystem>().setMsaaSamples(1);
        // The battle as the game draws it: its locations, camera rig, toys and portraits.
        BattleScene::options().playable = true;
        UnitLookRenderer::Enable();
        Start(*runtime, nullptr, kWidth, kHeight);
    }
    void TearDown() override {
        Stop();
        runtime.reset();
        BattleScene::options() = BattleScene::Options{};
    }

    FrameCapture Frame(const std::string& file) {
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }
    static Rect ScreenRect(engine::Component* c) { return engine::RectTransform::Of(c)->worldRect(); }
    static bool OnScreen(const Rect& r) {
        return r.xMin() >= -1 && r.xMax() <= kWidth + 1 && r.yMin() >= -1 && r.yMax() <= kHeight + 1;
    }
    // Dark pixels (ink on the light card face) inside r.
    static std::vector<bool> Ink(const FrameCapture& f, const Rect& r) {
        std::vector<bool> out;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x)
                out.push_back(Luma(f.GetPixel(x, y)) < 0.45f);
        return out;
    }
    static int Count(const std::vector<bool>& v) {
        int n = 0;
        for (bool b : v) n += b;
        return n;
    }
    // The mean brightness of the card face beside the portrait, left of it.
    static float FaceLuma(const FrameCapture& f, const Rect& card) {
        float sum = 0;
        int n = 0;
        for (int x = static_cast<int>(card.xMin() + 16); x < static_cast<int>(card.xMin() + 30); ++x)
            for (int y = static_cast<int>(card.yMax() - 60); y < static_cast<int>(card.yMax() - 45); ++y) {
                sum += Luma(f.GetPixel(x, y));
                ++n;
            }
        return n ? sum / static_cast<float>(n) : 0.f;
    }

    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(ArmyMenuScreenTest, CardsPickAndPointsInEnglishAndChinese) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    const auto& font = engine::Font::Default();
    std::vector<std::vector<bool>> englishNames;
    std::vector<std::string> englishTexts;
    for (Language language : {Language::English, Language::Chinese}) {
        SCOPED_TRACE(language == Language::Chinese ? "zh" : "en");
        LanguageManager::mLanguage = language;
        pd->countrys[0].possibleVehicles[0].upgrades = {3, 1, 2, 0, 1};
        // 90 points: two Rookies placed leave 50, so every type from the Grenadier on is greyed.
        LoadClassicBattle(GameType::Deafult, 90);
        if (HasFatalFailure()) return;
        engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
        ASSERT_NE(cam, nullptr);
        if (!cam->GetComponent<engine::Camera>()) cam->AddComponent<engine::Camera>();
        OpenList();
        menu->SelectElement(0);
        PlacePicked();
        PlacePicked();
        menu->SelectElement(1);
        ASSERT_EQ(menu->pointsCount, 50);
        const FrameCapture f =
            Frame(std::string("classic-army-") + (language == Language::Chinese ? "zh" : "en") + ".png");
        ASSERT_EQ(f.width, kWidth);

        std::vector<std::vector<bool>> names;
        std::vector<std::string> texts;
        float pickableFace = 0, greyFace = 1;
        for (int i = 0; i < 10; ++i) {
            ChooseArmyUIElement* card = Card(i);
            const Rect r = ScreenRect(card);
            if (!OnScreen(r)) continue;  // scrolled out of the strip's window
            names.push_back(Ink(f, ScreenRect(card->nameText.get())));
            texts.push_back(TextOf(card->nameText));
            EXPECT_GT(Count(names.back()), 25) << "card " << i << " shows its name " << texts.back();
            EXPECT_GT(Count(Ink(f, ScreenRect(card->paramUIElements[0].get()->curValueParamText.get()))), 8)
                << "card " << i << " armour figure";
            for (std::uint32_t cp : engine::Utf8::Decode(texts.back()))
                EXPECT_TRUE(cp < 0x20 || font->GetGlyph(cp, 16).found)
                    << texts.back() << ": U+" << std::hex << cp;
            if (Pickable(i))
                pickableFace = std::max(pickableFace, FaceLuma(f, r));
            else
                greyFace = std::min(greyFace, FaceLuma(f, r));
        }
        ASSERT_GE(names.size(), 6u) << "most of the strip is in view";
        EXPECT_LT(greyFace + 0.1f, pickableFace) << "an unaffordable card is drawn darker";

        // The pick's frame in gold along its top edge, past the rounded corner.
        const Rect picked = ScreenRect(Card(1)->selectImage.get());
        int gold = 0;
        for (int x = static_cast<int>(picked.xMin() + 24); x < static_cast<int>(picked.xMax() - 24); ++x)
            for (int y = static_cast<int>(picked.yMax() - 6); y < static_cast<int>(picked.yMax()); ++y) {
                const Color c = f.GetPixel(x, y);
                gold += c.r > 0.85f && c.g > 0.6f && c.b < 0.35f;
            }
        EXPECT_GT(gold, 100) << "the picked card wears the gold frame";

        // Points, side name, hint and start button lie on the screen; the points are gold.
        for (engine::Component* c : {static_cast<engine::Component*>(menu->pointsText.get()),
                                     static_cast<engine::Component*>(menu->countryNameText.get()),
                                     static_cast<engine::Component*>(menu->StartBattleButton.get()),
                                     static_cast<engine::Component*>(menu->additiveText.get()->transform())})
            EXPECT_TRUE(OnScreen(ScreenRect(c))) << c->gameObject()->name();
        int goldPoints = 0;
        const Rect points = ScreenRect(menu->pointsText.get());
        for (int y = static_cast<int>(points.yMin()); y < static_cast<int>(points.yMax()); ++y)
            for (int x = static_cast<int>(points.xMin()); x < static_cast<int>(points.xMax()); ++x) {
                const Color c = f.GetPixel(x, y);
                goldPoints += c.r > 0.8f && c.g > 0.7f && c.b < 0.55f;
            }
        EXPECT_GT(goldPoints, 40) << "points text drawn";

        if (language == Language::English) {
            englishNames = names;
            englishTexts = texts;
        } else {
            ASSERT_EQ(names.size(), englishNames.size());
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (texts[i] == englishTexts[i]) continue;  // a name the table leaves English
                int differing = 0;
                for (std::size_t p = 0; p < names[i].size() && p < englishNames[i].size(); ++p)
                    differing += names[i][p] != englishNames[i][p];
                EXPECT_GT(differing, 40) << texts[i] << " drawn differently from " << englishTexts[i];
            }
        }
        engine::SceneManager::LoadScene("menu");
        RunSeconds(0.6f);
    }
}

}  // namespace
}  // namespace toyfront
