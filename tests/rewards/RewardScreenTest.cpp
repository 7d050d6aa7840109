// Every reward panel drawn off-screen in English and in Chinese: the window and its title are on
// screen, the Chinese title is drawn from real glyphs and differs from the English one, and the
// turntable shows under its pointer the colour of the sector it paid.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes each frame as <panel>-en.png and <panel>-zh.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/ADCanvasIconInfo.h"
#include "game/hostshell/ADCanvasInfo.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/NativeAdViews.h"
#include "game/hostshell/ScriptedHost.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/FDPanel.h"
#include "game/panels/FDYPanel.h"
#include "game/panels/GirdPanel.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"
#include "game/panels/RewardNotice.h"
#include "game/panels/SignPanel.h"
#include "game/panels/SkinShopPanel.h"
#include "game/panels/TurnPanel.h"
#include "game/panels/UIManager.h"
#include "tests/support/OffscreenSurface.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class RewardScreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    static engine::RenderWindow* surface() { return test::OffscreenSurface::Get(); }
    static void SetUpTestSuite() { test::OffscreenSurface::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { test::OffscreenSurface::Close(); }

    void SetUp() override {
        ASSERT_TRUE(surface()) << test::OffscreenSurface::kMissing;
        surface()->UpdateScreen();
        Start();
    }
    void TearDown() override { Stop(); }

    void Start() {
        rt = std::make_unique<engine::Runtime>();
        rt->GetSystem<engine::RenderSystem>().setMsaaSamples(1);
        rt->GetSystem<engine::RenderSystem>().setScreenSize({kWidth, kHeight});
        engine::Settings::Use(store.get());
        engine::Settings::DeleteAll();
        engine::Time::setTimeScale(1);
        engine::Random::InitState(11);
        HostBridge::Of(*rt).Use<ScriptedHost>();
        ClientIdeMessage::Create();
        PanelTemplates::Register();
        NativeAdViews::Install();
        // A battlefield-green backdrop stands in for the menu behind the panels.
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->setClearFlags(engine::CameraClearFlags::SolidColor);
        camera->setBackgroundColor(Color(0.36f, 0.5f, 0.3f, 1));
        BrawnManager::Instance().setCoins(3200);
        RewardNotice::showRoute = [](int, int, std::function<void()>) {};  // notices stay open
    }
    void Stop() {
        RewardNotice::ResetRoutes();
        rt.reset();
        engine::Settings::Use(nullptr);
        LanguageManager::mLanguage = Language::English;
    }

    FrameCapture Frame(const std::string& file) {
        rt->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }
    static Rect ScreenRect(engine::Component* c) { return engine::RectTransform::Of(c)->worldRect(); }
    // Bright pixels (white or gold text on the dark window) inside r, as a mask.
    static std::vector<bool> Ink(const FrameCapture& f, const Rect& r) {
        std::vector<bool> out;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x)
                out.push_back(Luma(f.GetPixel(x, y)) > 0.6f);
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
    static engine::Text* TextAt(BasePanel* p, const char* path) {
        engine::Transform* t = p->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    std::unique_ptr<engine::Runtime> rt;
};

struct PanelCase {
    const char* file;
    const char* titlePath;  // under the panel's root
    std::function<BasePanel*()> open;
};

TEST_F(RewardScreenTest, EveryPanelInEnglishAndChinese) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    UIManager* ui = nullptr;
    const PanelCase cases[] = {
        {"sign", "Form/Window/Title",
         [&] {
             SignPanel* p = ui->ShowPanel<SignPanel>();
             rt->RunFrames(1);
             p->Sign(1);  // day 1 signed, the rest locked
             return p;
         }},
        {"turntable", "Form/Window/Title", [&] { return ui->ShowPanel<TurnPanel>(); }},
        {"ninebox", "Form/Window/Title",
         [&] {
             GirdPanel* p = ui->ShowPanel<GirdPanel>();
             rt->RunFrames(1);
             p->DrawBox();
             p->DrawBox();
             return p;
         }},
        {"randomprops", "Form/Window/Title", [&] { return ui->ShowPanel<FDPanel>(); }},
        {"luckybagrain", "Form/OpenForm/Window/Title", [&] { return ui->ShowPanel<FDYPanel>(); }},
        {"skinshop", "Form/Window/Title", [&] { return ui->ShowPanel<SkinShopPanel>(); }},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<bool> titles[2];
        std::string texts[2];
        for (int lang = 0; lang < 2; ++lang) {
            Stop();
            Start();
            LanguageManager::mLanguage = lang == 0 ? Language::English : Language::Chinese;
            ui = &UIManager::Instance();
            BasePanel* p = c.open();
            ASSERT_NE(p, nullptr);
            rt->RunFrames(70);  // past the entrance and the prize pictures' growth
            const FrameCapture f = Frame(std::string(c.file) + (lang == 0 ? "-en.png" : "-zh.png"));
            engine::Text* title = TextAt(p, c.titlePath);
            ASSERT_NE(title, nullptr);
            const Rect r = ScreenRect(title);
            EXPECT_GE(r.xMin(), 0);
            EXPECT_LE(r.xMax(), kWidth);
            EXPECT_GE(r.yMin(), 0);
            EXPECT_LE(r.yMax(), kHeight);
            titles[lang] = Ink(f, r);
            texts[lang] = title->text();
            EXPECT_GT(Count(titles[lang]), 60) << "the title is drawn: " << texts[lang];
            // The window covers the middle of the screen in the house blue, not the backdrop green.
            // The window lies behind the title in the house blue, not the backdrop's green.
            int windowBlue = 0, samples = 0;
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); x += 4, ++samples) {
                const Color px = f.GetPixel(x, static_cast<int>(r.yMax()) + 3);
                windowBlue += px.b > px.g + 0.03f && px.b > px.r + 0.03f;
            }
            EXPECT_GT(windowBlue, samples * 3 / 4) << "the window behind the title";
        }
        EXPECT_NE(texts[0], texts[1]);
        EXPECT_GT(Differing(titles[0], titles[1]), 60) << texts[1] << " drawn differently from " << texts[0];
        for (std::uint32_t cp : engine::Utf8::Decode(texts[1])) {
            if (cp <= 0x2E80) continue;
            EXPECT_TRUE(engine::Font::Default()->GetGlyph(cp, 44).found)
                << texts[1] << ": U+" << std::hex << cp;
        }
    }
}

// The wheel at rest after a spin: the pixel just below the pointer has the colour of the sector
// that was paid (coins gold, stamina red).
TEST_F(RewardScreenTest, TheTurntableShowsThePaidSectorUnderItsPointer) {
    std::function<void()> closeNotice;
    RewardNotice::showRoute = [&](int, int, std::function<void()> cellBack) {
        closeNotice = std::move(cellBack);
    };
    TurnPanel* p = UIManager::Instance().ShowPanel<TurnPanel>();
    rt->RunFrames(30);
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        p->PlayTurn();
        rt->RunFrames(260);
        const FrameCapture f = Frame(spin == 0 ? "turntable-spun.png" : "turntable-spun-again.png");
        // The rim around the wheel does not turn: its rectangle places the wheel on the screen.
        const Rect wheel = ScreenRect(p->turnTable.get()->transform()->parent()->Find("Rim"));
        // A point on the wheel's vertical through its centre, between the hub and the sector's
        // prize picture and figure.
        const int x = static_cast<int>(wheel.x + wheel.width / 2);
        const int y = static_cast<int>(wheel.yMax() - wheel.height * 0.36f);
        const Color px = f.GetPixel(x, y);
        const Color want = RewardArt::SectorColor(p->dwId);
        EXPECT_NEAR(px.r, want.r, 0.08f) << "sector " << p->dwId;
        EXPECT_NEAR(px.g, want.g, 0.08f) << "sector " << p->dwId;
        EXPECT_NEAR(px.b, want.b, 0.08f) << "sector " << p->dwId;
        // Close the notice, which frees the wheel for the next spin.
        ASSERT_TRUE(closeNotice);
        std::exchange(closeNotice, nullptr)();
    }
}

TEST_F(RewardScreenTest, TheNativeAdvertCardIsDrawnOverTheGame) {
    auto* full = engine::Object::FindObjectOfType<ADCanvasInfo>();
    ASSERT_NE(full, nullptr);
    rt->RunFrames(1);
    const FrameCapture before = Frame("native-none.png");
    TarnelNaviteAdData d;
    d.code = 200;
    TarnelNaviteAdItem ad;
    ad.adId = "house";
    ad.title = "Sandbox mode: place both armies";
    ad.source = "Toyfront";
    ad.clickBtnTxt = "Play";
    ad.creativeType = 105;
    d.adList.push_back(ad);
    full->showNativeAD(d);
    const FrameCapture shown = Frame("native-card.png");
    const Rect card = ScreenRect(full->NativeAd.get()->transform());
    // The card's margin, left of everything on it.
    const int cx = static_cast<int>(card.x + 5), cy = static_cast<int>(card.y + card.height / 2);
    EXPECT_LT(Luma(before.GetPixel(cx, cy)), 0.6f) << "the backdrop green before";
    EXPECT_GT(Luma(shown.GetPixel(cx, cy)), 0.85f) << "the light card after";
    int ink = 0;
    const Rect title = ScreenRect(full->AdTitle.get());
    for (int y = static_cast<int>(title.yMin()); y < static_cast<int>(title.yMax()); ++y)
        for (int x = static_cast<int>(title.xMin()); x < static_cast<int>(title.xMax()); ++x)
            ink += Luma(shown.GetPixel(x, y)) < 0.4f;
    EXPECT_GT(ink, 80) << "the advert's title";
}

}  // namespace
}  // namespace toyfront
