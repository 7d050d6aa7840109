// Advert pictures fetched from a server on 127.0.0.1 started by the test: a good picture fills
// its slot; a missing one, a server that never answers, a body over the cap and a header that
// claims 100,000 x 100,000 pixels leave the slot empty, the advert shown and the frames running.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/store/Settings.h"
#include "engine/ui/Image.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/DesktopHostShell.h"
#include "game/hostshell/NativeAdPicture.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "tests/nativead/NativeAdFixture.h"
#include "tests/support/TempDir.h"

namespace toyfront {
namespace {

// A real 4 x 2 PNG, as the renderer's writer makes it.
std::string SmallPng() {
    engine::test::TempDir dir("nativead");
    // Four bytes a pixel: 4 * 2 * 4 = 32 bytes, all with the value 200.
    std::vector<std::uint8_t> rgba(4 * 2 * 4, 200);
    const std::string file = (dir.path() / "p.png").string();
    engine::ImageFile::WritePng(file, 4, 2, rgba.data());
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PNG signature and header claiming width x height pixels, and nothing behind them.
std::string ClaimingPng(std::uint32_t width, std::uint32_t height) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The explicit count keeps the zero bytes; built from the literal alone, the string would end
    // at the first one and be empty. The length field says 13: the eight size bytes and the five
    // that follow them.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first, so 100000 goes out as 00 01 86 A0.
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5);
    // Zeros stand where a real file has its checksum and image data, so a claim of an allowed size
    // still fails when it is decoded.
    s += std::string(64, '\0');
    return s;
}

class NativeAdPictureTest : public test::NativeAdFixture {
protected:
    NativeAdPictureTest() {
        setenv("no_proxy", "*", 1);
        // The options are shared by the whole process. They are kept here and put back by the
        // destructor, so the short time-outs do not leak into other tests.
        saved = NativeAdPicture::options();
        // One second ends the request to the silent route long before the 20-second bound in
        // StepUntil.
        NativeAdPicture::options().timeoutSeconds = 1.f;
        NativeAdPicture::options().connectTimeoutSeconds = 1.f;
        server.AddOk("/good.png", "image/png", SmallPng());
        server.AddOk("/huge.png", "image/png", ClaimingPng(100000, 100000));
        // One pixel over the side limit with a harmless height, so the width alone is the reason
        // to refuse it.
        server.AddOk("/wide.png", "image/png", ClaimingPng(NativeAdPicture::kMaxSide + 1, 10));
        // A real picture stands in front of the filler, so the size of the body is what rules it
        // out, not its first bytes.
        server.AddOk("/big.png", "image/png",
                     SmallPng() + std::string(NativeAdPicture::kMaxBytes + 1024, 'x'));
        server.AddOk("/page.png", "text/html", "<html>not a picture</html>");
        // The flag makes the route keep silent, so a request to it ends only by time-out or by
        // being dropped.
        server.Add("/slow.png", {"", true});
    }
    ~NativeAdPictureTest() override { NativeAdPicture::options() = saved; }

    // Steps frames until done says so; the wall-clock bound only keeps a broken build from
    // hanging the suite. Returns the frames stepped.
    int StepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            rt.Step(1.f / 60.f);
            ++frames;
            // The 1/60 s given to Step is game time and is not waited for. This pause lets real
            // time pass for the request between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The count does not tell success from giving up, so callers check their condition again
        // afterwards.
        return frames;
    }
    engine::WebRequest& web() { return rt.GetSystem<engine::WebRequest>(); }
    void ShowBigImage(const std::string& path, const std::string& adId = "ad-7") {
        // Type 2 is a big image, which is shown only with a picture address. The path becomes a
        // JSON list with one full address in it.
        Receive("callNaviteData", Record(2, "[\"" + server.Url(path) + "\"]", "", 200, adId));
    }

    LocalHttpServer server;
    engine::WebRequest::Options saved;
};

// num and the show report do not depend on the download: num is already 1 before the test steps
// any frame for the picture. The 4 x 2 size then shows that the sprite holds the served picture.
TEST_F(NativeAdPictureTest, AGoodPictureFillsItsSlot) {
    ShowBigImage("/good.png");
    EXPECT_EQ(full->num, 1);
    StepUntil([&] { return full->AdImage->sprite() != nullptr; });
    ASSERT_NE(full->AdImage->sprite(), nullptr);
    EXPECT_EQ(full->AdImage->sprite()->texture()->width(), 4);
    EXPECT_EQ(full->AdImage->sprite()->texture()->height(), 2);
    EXPECT_EQ(host->CountOf("reportAdShow"), 1);
}

TEST_F(NativeAdPictureTest, ABadPictureLeavesTheSlotEmptyAndTheAdvertShown) {
    // No route was added for /missing.png. The other five are served, but break the time-out, the
    // byte cap, the side limit or the picture format.
    const std::string routes[] = {"/missing.png", "/slow.png", "/big.png",
                                  "/huge.png",    "/wide.png", "/page.png"};
    for (const std::string& route : routes) {
        SCOPED_TRACE(route);
        // Each round uses the same advert id, so the old calls must go before the exact comparison
        // of the reports below.
        host->ClearCalls();
        ShowBigImage(route);
        // No sprite will come to wait for, so the end of the request is the signal.
        const int frames = StepUntil([&] { return web().pendingCount() == 0; });
        EXPECT_EQ(web().pendingCount(), 0u) << "answered, or given up at the time-out";
        // A small answer from this machine can be in before the first frame; the silent server
        // shows that the frames keep running while a request waits.
        if (route == "/slow.png") {
            EXPECT_GT(frames, 0) << "the frames kept running while it waited";
        }
        EXPECT_EQ(full->AdImage->sprite(), nullptr);
        EXPECT_TRUE(full->NativeAd->activeSelf());
        // Comparing the whole list also proves that the failed picture caused no second report.
        EXPECT_EQ(host->ParametersOf("reportAdShow"), std::vector<std::string>{"ad-7"});
    }
}

TEST_F(NativeAdPictureTest, AHeaderClaimingHugeSizesIsRefusedBeforeDecoding) {
    // error is a part of the expected message, so the wording around it may change. At four bytes
    // a pixel, the first row would need 40,000,000,000 bytes once decoded, which is why the header
    // has to be judged first.
    struct Row {
        const char* why;
        std::string bytes;
        const char* error;
    } rows[] = {
        {"100,000 a side", ClaimingPng(100000, 100000), "100000 x 100000 pixels refused"},
        {"one pixel too tall", ClaimingPng(10, NativeAdPicture::kMaxSide + 1), "refused"},
        {"no pixels", ClaimingPng(0, 5), "refused"},
        {"not a PNG", "GIF89a.................................", "not a PNG"},
        {"a header of a picture that is not there", ClaimingPng(16, 16), "does not decode"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        std::string error;
        EXPECT_EQ(NativeAdPicture::Decode(r.bytes, "test", error), nullptr);
        EXPECT_NE(error.find(r.error), std::string::npos) << error;
    }
    // The counter-check: a real picture passes the same function, so the refusals above come from
    // the bytes given.
    std::string error;
    EXPECT_NE(NativeAdPicture::Decode(SmallPng(), "test", error), nullptr) << error;
}

TEST_F(NativeAdPictureTest, APictureOfAnEarlierAdvertDoesNotFillTheNextOne) {
    // The first advert's request is still unanswered when the second record arrives, as the test
    // steps no frames between them.
    ShowBigImage("/slow.png", "first");
    Receive("callNaviteData", Record(105, "[]", "", 200, "second"));
    ShowBigImage("/good.png", "third");
    StepUntil([&] { return full->AdImage->sprite() != nullptr; });
    ASSERT_NE(full->AdImage->sprite(), nullptr);
    // A text-only record asks for no picture, so the empty slot checked below can only come from
    // clearing what the third advert left.
    Receive("callNaviteData", Record(105, "[]", "", 200, "fourth"));
    EXPECT_EQ(full->AdImage->sprite(), nullptr) << "a new advert clears the old picture";
    EXPECT_EQ(web().pendingCount(), 0u) << "and drops its downloads";
}

}  // namespace
}  // namespace toyfront

namespace toyfront {
namespace {

// The text after the scheme must be one plain file name. A step to the parent folder, an absolute
// path, a subfolder, a leading dot, a space, an empty name or another scheme gives an empty path.
TEST(NativeAdLocalPictureTest, OnlyPlainNamesInsideTheHostFolderAreRead) {
    const std::filesystem::path saved = NativeAdPicture::localFolder;
    NativeAdPicture::localFolder = "/srv/pictures";
    struct Row {
        const char* url;
        const char* file;  // "" refused
    } rows[] = {
        {"host-picture:house-wheel.png", "/srv/pictures/house-wheel.png"},
        {"host-picture:../settings.db", ""},
        {"host-picture:/etc/passwd", ""},
        {"host-picture:a/b.png", ""},
        {"host-picture:.hidden.png", ""},
        {"host-picture:", ""},
        {"host-picture:name with space.png", ""},
        {"http://127.0.0.1/x.png", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(NativeAdPicture::LocalFile(r.url).string(), r.file) << r.url;
    // With no folder set, even the name accepted above is refused.
    NativeAdPicture::localFolder.clear();
    EXPECT_TRUE(NativeAdPicture::LocalFile("host-picture:house-wheel.png").empty()) << "no folder, no file";
    // localFolder is static, so it would stay changed for later tests. The checks above do not
    // stop the test when they fail, so this line is still reached.
    NativeAdPicture::localFolder = saved;
}

// The desktop game's own house advert, as its host shell serves it: shown with its picture.
TEST(NativeAdLocalPictureTest, TheDesktopHostsHouseAdvertShowsWithItsPicture) {
    // This test builds its own runtime instead of using the fixture, because the real desktop
    // shell has to answer here, not the recording host.
    engine::Runtime rt;
    rt.GetSystem<engine::RenderSystem>().setScreenSize({1280, 720});
    DesktopHostShell::Config config;
    config.hostDir = DesktopHostShell::DefaultHostDir();
    auto& shell = HostBridge::Of(rt).Use<DesktopHostShell>(config);
    (void)shell;
    ClientIdeMessage::Create();
    NativeAdViews::Install();
    // The house advert waits for the privacy consent.
    engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, "Agreed");
    rt.RunFrames(1);
    AdShow::AdHome();
    // A fixed few frames are enough, as the picture is read from a local folder and no server has
    // to be waited for.
    rt.RunFrames(3);
    auto* full = engine::Object::FindObjectOfType<ADCanvasInfo>();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->NativeAd->activeSelf());
    EXPECT_EQ(full->adId, "house-wheel");
    ASSERT_NE(full->AdImage->sprite(), nullptr) << "the picture from content/host/pictures";
    EXPECT_GT(full->AdImage->sprite()->texture()->width(), 100);
    NativeAdPicture::localFolder.clear();
}

}  // namespace
}  // namespace toyfront
