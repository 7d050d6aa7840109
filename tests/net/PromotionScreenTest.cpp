// The promotion banner and the store and share buttons on the classic main menu, drawn
// off-screen in English and in Chinese with the banner's list and picture served on 127.0.0.1:
// the picture is drawn where the banner stands, every caption has real glyphs and lies on the
// screen, the Chinese captions differ from the English ones, and a tap on the banner opens the
// promoted game's store page.
//
// TOYFRONT_SCREENSHOT_DIR=<dir> writes the frames as promotion-main-<en|zh>.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "engine/platform/Application.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Utf8.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/ui/Image.h"
#include "game/plugins/CrossPromoBanner.h"
#include "game/plugins/NetworkSettings.h"
#include "tests/classic/ClassicFixture.h"
#include "tests/support/OffscreenSurface.h"
#include "tests/support/TempDir.h"

namespace toyfront {
namespace {

using engine::Color;
using engine::FrameCapture;
using engine::Rect;

// A promoted game's icon: sky, a green hill and a toy tank on it.
std::string TankIconPng() {
    constexpr int kSize = 128;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    // Pixels lie row by row, four bytes each: x = 2, y = 1 starts at (1 * 128 + 2) * 4 = 520.
    // Nothing is range-checked, so x and y must stay below kSize.
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const std::size_t i = (static_cast<std::size_t>(y) * kSize + x) * 4;
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The division is in whole numbers: the first ground row is 87 in column 64 and 62 in
            // column 0, where 64 * 64 / 160 gives 25.
            const bool ground = y > 86 - (x - 64) * (x - 64) / 160;
            if (ground)
                put(x, y, 70, 150, 60);
            else
                put(x, y, static_cast<std::uint8_t>(90 + y), static_cast<std::uint8_t>(160 + y / 2), 235);
            const bool hull = y >= 66 && y < 84 && x >= 28 && x < 100;
            const bool turret = (x - 64) * (x - 64) + (y - 62) * (y - 62) < 170;
            const bool barrel = y >= 57 && y < 63 && x >= 64 && x < 112;
            const bool tracks = y >= 82 && y < 92 && x >= 24 && x < 104;
            // The tracks go in first and the body over them, so rows 82 and 83, where the two
            // overlap, take the body's colour.
            if (tracks) put(x, y, 45, 45, 40);
            if (hull || turret || barrel) put(x, y, 95, 110, 55);
        }
    // WritePng takes a path, so the encoded bytes go through a temporary file. The string is
    // complete before dir goes out of scope.
    engine::test::TempDir dir("promo-icon");
    const std::string file = (dir.path() / "icon.png").string();
    engine::ImageFile::WritePng(file, kSize, kSize, rgba.data());
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One off-screen surface serves the whole suite, while each test gets its own server, runtime and
// record of opened addresses. SetUp points the banner at the server before a menu exists; the test
// then loads the menu, waits for the banner and measures a captured frame.
class PromotionScreenTest : public ::testing::Test, public test::ClassicFixture {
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
        // Keeps a proxy named in the environment from taking the requests meant for 127.0.0.1.
        setenv("no_proxy", "*", 1);
        server.AddOk("/icon.png", "image/png", TankIconPng());
        // The path is the address pattern below with toyfront for {0} and android for {1}. The
        // second entry is this game itself, which the banner has to leave out, so the tanks game
        // is the only one it can pick.
        server.AddOk("/toyfront/android/games.txt", "text/plain",
                     server.Url("/icon.png") + ";com.toyfront.tanks\n" + server.Url("/icon.png") +
                         ";com.toyfront.game\n");
        NetworkSettings s;
        s.bannerServerURL = server.Url("/{0}/{1}/games.txt");
        // A banner takes its address from the settings when it is created, so this has to come
        // before the menu is loaded.
        NetworkSettings::Use(s);
        // The function holds this, so TearDown has to take it out before the fixture goes away.
        engine::Application::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        surface()->UpdateScreen();
        runtime = std::make_unique<engine::Runtime>();
        runtime->GetSystem<engine::RenderSystem>().setMsaaSamples(1);
        Start(*runtime, nullptr, kWidth, kHeight);
    }
    void TearDown() override {
        Stop();
        runtime.reset();
        engine::Application::setUrlOpener(nullptr);
        NetworkSettings::Use(NetworkSettings{});
    }

    // Runs frames until the banner has its picture; the wall-clock bound only guards the suite.
    CrossPromoBanner* WaitForBanner() {
        // Needs a loaded menu: the result of Find is used without a null check.
        engine::Transform* column = engine::GameObject::Find("PromoColumn")->transform();
        auto* banner = column->gameObject()->GetComponent<CrossPromoBanner>();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Stopped ends the wait too, so a failed download shows at once and not after 20 seconds.
        // The banner is returned in either case, and the caller has to check its stage.
        while (banner->stage() != CrossPromoBanner::Stage::Shown &&
               banner->stage() != CrossPromoBanner::Stage::Stopped &&
               std::chrono::steady_clock::now() < giveUp) {
            runtime->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return banner;
    }

    FrameCapture Frame(const std::string& file) {
        runtime->RunFrames(2);
        FrameCapture f = surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + file, f.width, f.height, f.rgba.data());
        return f;
    }

    // Pixels inside r that match the test.
    template <class Test>
    static int Count(const FrameCapture& f, const Rect& r, Test test) {
        // The rectangle is cut to the screen and its edges are truncated, with the far edge left
        // out: x from 10.7 to 20.2 covers columns 10 to 19.
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.yMin()));
             y < std::min(kHeight, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin()));
                 x < std::min(kWidth, static_cast<int>(r.xMax())); ++x)
                n += test(f.GetPixel(x, y));
        return n;
    }
    // One flag per pixel, row by row, true where red and green are both bright. Entry i stands for
    // the same spot in two results only if their rectangles match in place and size.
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

    LocalHttpServer server;
    std::vector<std::string> opened;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(PromotionScreenTest, BannerAndButtonsInEnglishAndChinese) {
    ASSERT_NE(engine::Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    const auto& font = engine::Font::Default();
    // Filled in the English pass and read in the Chinese one, so English has to come first in the
    // loop. The key is the parent's name followed by the text object's own.
    std::vector<std::pair<std::string, std::vector<bool>>> englishInk;
    for (Language language : {Language::English, Language::Chinese}) {
        const bool zh = language == Language::Chinese;
        SCOPED_TRACE(zh ? "zh" : "en");
        LanguageManager::mLanguage = language;
        LoadMenu();
        CrossPromoBanner* banner = WaitForBanner();
        ASSERT_EQ(banner->stage(), CrossPromoBanner::Stage::Shown);
        EXPECT_EQ(banner->bannerAppURL, "market://details?id=com.toyfront.tanks") << "never this game itself";
        const FrameCapture f = Frame(std::string("promotion-main-") + (zh ? "zh" : "en") + ".png");
        // Count and Ink read columns up to kWidth, so a narrower frame must not get that far.
        ASSERT_EQ(f.width, kWidth);

        // The icon's sky and hill are drawn where the banner picture stands.
        const Rect picture = engine::RectTransform::Of(banner->uiBannerImg.get())->worldRect();
        // The icon's sky runs from 90, 160, 235 at the top row to 176, 203, 235 at row 86, which
        // is at most 0.69 red, at least 0.63 green and 0.92 blue.
        const int sky = Count(f, picture, [](Color c) { return c.b > 0.85f && c.r < 0.8f && c.g > 0.6f; });
        // The ground's 70, 150, 60 is about 0.27, 0.59, 0.24. The tank's body has only 0.43 green
        // and is not counted.
        const int hill = Count(f, picture, [](Color c) { return c.g > 0.5f && c.r < 0.35f && c.b < 0.3f; });
        const float area = picture.width * picture.height;
        EXPECT_GT(sky, area * 0.2f);
        EXPECT_GT(hill, area * 0.1f);

        for (const char* column : {"PromoColumn", "SocialColumn"}) {
            engine::GameObject* root = engine::GameObject::Find(column);
            ASSERT_NE(root, nullptr) << column;
            for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(false)) {
                const std::string name = t->gameObject()->transform()->parent()->gameObject()->name();
                ASSERT_FALSE(t->text().empty()) << name;
                // A Chinese character takes several bytes in UTF-8, so the text is decoded and
                // each code point looked up at the caption's own size.
                for (std::uint32_t cp : engine::Utf8::Decode(t->text()))
                    EXPECT_TRUE(font->GetGlyph(cp, t->fontSize()).found) << name << " U+" << std::hex << cp;
                const Rect r = engine::RectTransform::Of(t)->worldRect();
                // One pixel of play on each side: x may run from -1 to 1281.
                EXPECT_TRUE(r.xMin() >= -1 && r.xMax() <= kWidth + 1 && r.yMin() >= -1 &&
                            r.yMax() <= kHeight + 1)
                    << name << " '" << t->text() << "' lies off the screen";
                // Light captions are compared between the languages (VK reads the same in both).
                if (t->text() == "VK") continue;
                const std::vector<bool> ink = Ink(f, r);
                if (!zh) {
                    englishInk.emplace_back(name + t->gameObject()->name(), ink);
                    continue;
                }
                // A caption with no English entry under its key is passed over without a failure.
                for (const auto& [key, en] : englishInk) {
                    if (key != name + t->gameObject()->name()) continue;
                    int differing = 0;
                    for (std::size_t i = 0; i < ink.size() && i < en.size(); ++i)
                        differing += ink[i] != en[i];
                    EXPECT_GT(differing, 30) << name << " '" << t->text() << "' looks as in English";
                }
            }
        }
    }

    // A tap on the picture opens the store page and puts the banner away.
    CrossPromoBanner* banner = engine::GameObject::Find("PromoColumn")->GetComponent<CrossPromoBanner>();
    // This banner belongs to the Chinese menu, the last one loaded. Exactly one recorded address
    // also shows that nothing was opened while the menus were merely on display.
    Click(banner->uiBannerImg.get());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=com.toyfront.tanks");
    EXPECT_FALSE(banner->CanvasBanner()->activeSelf());
}

}  // namespace
}  // namespace toyfront
