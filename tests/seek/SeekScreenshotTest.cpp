// `toyfront replay --headless --seek 30` fights the battle to 30 s without drawing and draws only
// that moment; `--draw-every-step` draws every step on the way, as watching it does. Both must
// show the same picture. The battle is a campaign battle still being fought at 30 s, started a
// little after it was built, so the interface has gone from placing the army to the fight.
//
// The tolerance: both pictures are drawn by the same driver from what must be the same state, so
// on a software rasteriser they are equal to the byte. A hardware driver may round a blend or a
// filtered texel differently between two runs; a pixel counts as different when a channel is more
// than 2 of 255 apart, and at most 0.1 % of pixels may be. The START button wrongly brought back
// mid-battle made 1.6 %; the picture one second earlier differs in more than 1 % (checked below,
// so the comparison can see the battle move).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/ImageFile.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/ReplayFile.h"
#include "tests/support/TempDir.h"

using namespace toyfront;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSize = "480x270";

ReplayFile CampaignBattle() {
    ReplayFile f;
    f.content = GameSetup::contentDigest();
    f.seed = 5;
    f.random = {11u, 22u, 33u, 44u, 55u, 66u, 77u, 88u};
    f.sandbox = false;
    f.side = 0;
    f.enemy = 2;
    f.mission = 20;
    ReplayCommand place;
    place.step = 2;
    place.kind = ReplayCommandKind::AutoPlace;
    place.team = 0;
    place.unit = 0;
    ReplayCommand start;
    start.step = 40;
    start.kind = ReplayCommandKind::Start;
    f.commands = {place, start};
    f.endStep = 3000;
    return f;
}

// Runs the viewer headless and reads its picture; the status and the picture.
int Shoot(const fs::path& replay, const std::string& options, const fs::path& png,
          engine::ImageFile::Image& picture) {
    const std::string command = std::string(TOYFRONT_EXE) + " replay " + replay.string() +
                                " --headless --size " + kSize + " " + options + " --screenshot " +
                                png.string() + " > /dev/null 2>&1";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::string error;
    if (status == 0 && !engine::ImageFile::ReadPng(png.string(), picture, error)) return -2;
    return status;
}

// Share of pixels with a channel more than 2 of 255 apart.
double DifferentShare(const engine::ImageFile::Image& a, const engine::ImageFile::Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 1.0;
    std::size_t different = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 2) {
                ++different;
                break;
            }
    return static_cast<double>(different) / (static_cast<double>(a.rgba.size()) / 4.0);
}

TEST(SeekScreenshotTest, TheMomentASeekLandsOnLooksAsPlayingToItDoes) {
    std::string error;
    ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    engine::test::TempDir dir("seek-shot");
    const fs::path replay = dir.path() / "battle.json";
    ASSERT_TRUE(CampaignBattle().WriteFile(replay.string(), error)) << error;

    engine::ImageFile::Image seeked, played, earlier;
    ASSERT_EQ(Shoot(replay, "--seek 30", dir.path() / "seek.png", seeked), 0);
    ASSERT_EQ(Shoot(replay, "--seek 30 --draw-every-step", dir.path() / "play.png", played), 0);
    ASSERT_EQ(Shoot(replay, "--seek 29", dir.path() / "earlier.png", earlier), 0);
    ASSERT_EQ(seeked.width, 480);
    ASSERT_EQ(seeked.height, 270);

    const double differ = DifferentShare(seeked, played);
    EXPECT_LE(differ, 0.001) << differ * 100 << " % of the pixels differ";
    EXPECT_GT(DifferentShare(earlier, played), 0.01) << "one second earlier the battle must look otherwise";
    if (const char* keep = std::getenv("TOYFRONT_SCREENSHOT_DIR"))
        for (const char* name : {"seek.png", "play.png"})
            fs::copy_file(dir.path() / name, fs::path(keep) / (std::string("seek-") + name),
                          fs::copy_options::overwrite_existing);
}

}  // namespace
