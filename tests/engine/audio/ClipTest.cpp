// Audio clips: what they hold, what they refuse, and how they sit in the resource registry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

using namespace engine;

// Builds clips from generated samples and checks the accepted ones by their properties and the
// refused ones by a null result plus a logged reason. Float and 16-bit input are held to the same
// checks, and odd sample values are repaired rather than refused. LogCapture has to exist before
// the call whose message is wanted.
TEST(AudioClipTest, LengthAndSamplesFollowFramesAndRate) {
    struct Row {
        int channels;
        int frequency;
        std::size_t values;
        std::size_t frames;
        float seconds;
        const char* why;
    };
    // samples() counts frames, not stored values: 44100 stereo values make 22050 frames, which
    // last 22050 / 44100 = 0.5 s.
    const Row rows[] = {
        {1, 22050, 22050, 22050, 1.f, "mono: one value a frame"},
        {2, 44100, 44100, 22050, 0.5f, "stereo: two values a frame"},
        {1, 48000, 12000, 12000, 0.25f, "any rate in range"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        auto clip = AudioClip::Create("c", std::vector<float>(r.values, 0.1f), r.channels, r.frequency);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), r.frames);
        EXPECT_FLOAT_EQ(clip->length(), r.seconds);
        EXPECT_EQ(clip->channels(), r.channels);
        EXPECT_EQ(clip->frequency(), r.frequency);
        EXPECT_EQ(clip->name(), "c");
    }
}

TEST(AudioClipTest, BadArgumentsGiveNullWithAReason) {
    struct Row {
        std::size_t values;
        int channels;
        int frequency;
        const char* logged;
        const char* why;
    };
    // Each row breaks one rule. 99 values divide evenly by three channels, so the channel count
    // itself is at fault, while 101 values leave half a stereo frame over.
    const Row rows[] = {
        {100, 0, 22050, "channels", "no channels"},
        {99, 3, 22050, "channels", "three channels"},
        {100, 1, 0, "frequency", "zero rate"},
        {100, 1, 500, "frequency", "rate below the floor"},
        {100, 1, 1000000, "frequency", "rate above the ceiling"},
        {0, 1, 22050, "no samples", "empty"},
        {101, 2, 22050, "whole frames", "stereo with an odd count"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // A fresh capture for each row keeps an earlier row's message from satisfying this one.
        LogCapture log;
        EXPECT_EQ(AudioClip::Create("bad", std::vector<float>(r.values, 0.f), r.channels, r.frequency),
                  nullptr);
        EXPECT_TRUE(log.Contains(r.logged));
        EXPECT_TRUE(log.Contains("'bad'")) << "the message names the clip";
    }
}

TEST(AudioClipTest, SamplesTheMixerCannotUseAreRepaired) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto clip = AudioClip::Create("odd", {0.5f, nan, inf, -3.f, 1.f, -1.f}, 1, 22050);
    ASSERT_TRUE(clip);
    // NaN and infinity become silence, -3 is clamped to -1, and the exact limits 1 and -1 stay
    // untouched, which is why three samples are reported and not five.
    const std::vector<float> expected{0.5f, 0.f, 0.f, -1.f, 1.f, -1.f};
    EXPECT_EQ(clip->data(), expected);
    EXPECT_TRUE(log.Contains("3 samples"));
}

TEST(AudioClipTest, SixteenBitPcmMapsOntoMinusOneToOne) {
    const std::vector<std::int16_t> pcm{0, 16384, -32768, 32767};
    auto clip = AudioClip::CreateFromInt16("pcm", pcm, 1, 22050);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->data()[0], 0.f);
    // 16384 / 32768 is exactly 0.5; dividing by 32767 would give about 0.500015 and fail here. The
    // top value 32767 then falls just short of 1, hence the tolerance used for it.
    EXPECT_FLOAT_EQ(clip->data()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[2], -1.f);
    EXPECT_NEAR(clip->data()[3], 1.f, 1e-4f);
    EXPECT_EQ(AudioClip::CreateFromInt16("pcm", pcm, 3, 22050), nullptr) << "same checks as float clips";
}

TEST(AudioClipTest, ClipsAreResourcesByPath) {
    Runtime rt;
    auto clip = AudioClip::Create("button", std::vector<float>(10, 0.1f), 1, 22050);
    Resources::Register<AudioClip>("Sounds/Button", clip);
    // Compares addresses: loading must hand out the registered clip itself, not a copy.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Button"), clip.get());
    LogCapture log;
    // An unknown path gives null, and the log has to name the path so that the missing resource
    // can be found.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Sounds/Nothing"));
}
