// The desktop host shell's advert overlay, drawn off-screen: it covers the game, shows its
// countdown in Chinese glyphs as well as digits, and is gone once closed.
#include <cstdlib>

#include "engine/render/ImageFile.h"
#include "engine/ui/Button.h"
#include "game/hostshell/CanvasHostView.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/hostshell/DesktopHostShell.h"
#include "game/hostshell/HostBridge.h"
#include "game/panels/LanguageManager.h"
#include "tests/engine/render/ScreenFixture.h"

namespace toyfront {
namespace {

using engine::testing::Luma;

// Renders real frames off-screen and judges the advert overlay by pixel brightness. One test takes
// three frames: the bare white game, the game with the advert requested through ClientIdeSystem,
// and the game after the close button was clicked. The language is a static setting that outlives
// a test, so it goes back to English before the base class tears down.
class HostViewScreenTest : public engine::testing::ScreenTest {
protected:
    void TearDown() override {
        LanguageManager::mLanguage = Language::English;
        ScreenTest::TearDown();
    }
    // Pixels of a band of rows (fractions of the height, from the bottom) brighter than half.
    static int Ink(const engine::FrameCapture& f, float fromY, float toY) {
        // The upper row is exclusive, so bands that touch share no row: with a height of 200, 0.5
        // to 0.75 covers rows 100 to 149.
        int n = 0;
        for (int y = static_cast<int>(fromY * f.height); y < static_cast<int>(toY * f.height); ++y)
            for (int x = 0; x < f.width; ++x) n += Luma(f.GetPixel(x, y)) > 0.5f;
        return n;
    }
};

TEST_F(HostViewScreenTest, TheAdvertCoversTheGameUntilClosed) {
    engine::Camera* cam = MakeCamera(engine::Vector3(0, 0, -10), engine::Vector3::zero());
    cam->setBackgroundColor(engine::Color(1, 1, 1, 1));  // the "game": plain white
    DesktopHostShell::Config config;
    config.hostDir = DesktopHostShell::DefaultHostDir();
    auto& shell = HostBridge::Of(*rt).Use<DesktopHostShell>(config, std::make_unique<CanvasHostView>());
    ClientIdeMessage::Create();
    LanguageManager::mLanguage = Language::Chinese;

    // This baseline shows that the sample point is bright without the advert, so a dark value
    // there later must come from the cover.
    const engine::FrameCapture before = Frame();
    EXPECT_GT(Luma(before.GetPixel(kWidth / 2, kHeight / 4)), 0.9f);

    // Starts as true because closing early answers false; a callback that never ran would leave it
    // true and fail the last check.
    bool watched = true;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, VideoCallback([&](bool ok) { watched = ok; }));
    const engine::FrameCapture shown = Frame();
    if (const char* dir = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
        engine::ImageFile::WritePng(std::string(dir) + "/host-advert.png", shown.width, shown.height,
                                    shown.rgba.data());
    // The sample lies a quarter of the way up, below both text bands, so bright glyphs cannot
    // disturb it.
    EXPECT_LT(Luma(shown.GetPixel(kWidth / 2, kHeight / 4)), 0.2f) << "the cover hides the game";
    EXPECT_GT(Ink(shown, 0.45f, 0.70f), 40) << "the countdown digit";
    EXPECT_GT(Ink(shown, 0.78f, 0.92f), 40) << "the Chinese title";

    // Invokes the click handler directly, without pointer input. The path must match the names in
    // the view's hierarchy.
    static_cast<CanvasHostView&>(shell.view())
        .root()
        ->transform()
        ->Find("Advert/Close")
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    // Frames run before the checks, so neither the removal of the overlay nor the answer has to
    // happen inside the click itself.
    rt->RunFrames(2);
    const engine::FrameCapture closed = Frame();
    EXPECT_GT(Luma(closed.GetPixel(kWidth / 2, kHeight / 4)), 0.9f) << "the game shows again";
    EXPECT_FALSE(watched);
}

}  // namespace
}  // namespace toyfront
