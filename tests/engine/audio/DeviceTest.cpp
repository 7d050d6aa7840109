// Output devices: SDL's device when it opens, the null device when it does not, and the switch
// between them. SDL's "dummy" driver plays into nothing but runs a real audio thread, so the
// threaded path is exercised without a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;
using namespace audiotest;

namespace {
using DeviceTest = AudioTest;
}

TEST_F(DeviceTest, ADriverThatCannotOpenLeavesTheNullDeviceInCharge) {
    LogCapture log;
    EXPECT_FALSE(audio.OpenDevice("no-such-driver"));
    EXPECT_TRUE(log.Contains("null device"));
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(audio.driverName(), "null");

    AudioSource* src = NewSource();
    src->setClip(ConstantClip(0.2f, 11025));  // 0.25 s: 15 frames
    src->Play();
    rt.RunFrames(14);
    EXPECT_TRUE(src->isPlaying());
    rt.RunFrames(1);
    EXPECT_FALSE(src->isPlaying()) << "playback still follows the frame clock";
    EXPECT_EQ(SoundingFrames(), 11025);
}

TEST_F(DeviceTest, SdlsDummyDriverMixesOnItsOwnThreadUntilClosed) {
    if (!audio.OpenDevice("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_TRUE(audio.deviceOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
    EXPECT_TRUE(audio.OpenDevice()) << "asking again keeps the open device";

    AudioSource* src = NewSource();
    src->setClip(ConstantClip(0.2f, 4410));
    src->setLoop(true);
    src->Play();
    // One-shots whose clips nobody else holds: the audio thread may be reading them when they
    // end or are stopped, which is what AddressSanitizer watches here.
    for (int i = 0; i < 20; ++i) src->PlayOneShot(ConstantClip(0.01f, 100 + 50 * i).get());

    const auto start = audio.renderedFrames();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.renderedFrames() < start + 8192 && std::chrono::steady_clock::now() < deadline) {
        rt.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(audio.renderedFrames(), start + 8192) << "SDL's thread called the mixer";
    EXPECT_TRUE(audio.captured().empty()) << "frames do not mix on the main thread while SDL plays";
    EXPECT_TRUE(src->isPlaying());
    src->Stop();

    std::vector<float> buf(64, 1.f);
    {
        LogCapture log;
        audio.Render(buf.data(), 32);
        EXPECT_TRUE(log.Contains("owns the timeline"));
    }
    EXPECT_EQ(buf[0], 0.f);

    audio.CloseDevice();
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(audio.driverName(), "null");
    src->Play();
    const auto before = audio.renderedFrames();
    rt.RunFrames(1);
    EXPECT_EQ(audio.renderedFrames() - before, static_cast<std::uint64_t>(kFrame))
        << "the null device took over";
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(SoundingFrames(), kFrame);
}

TEST_F(DeviceTest, ClosingWithoutOpeningAndReopeningAreHarmless) {
    audio.CloseDevice();
    EXPECT_FALSE(audio.deviceOpen());
    if (!audio.OpenDevice("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
    audio.CloseDevice();
    EXPECT_TRUE(audio.OpenDevice("dummy")) << "SDL audio starts again after a close";
    audio.CloseDevice();
    EXPECT_FALSE(audio.deviceOpen());
}
