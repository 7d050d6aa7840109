// Audio sources on the null device: what plays, for how long, at what level, and when it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AudioFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

using namespace engine;
using namespace audiotest;

namespace {

// Tests start sounds on an AudioSource, advance the null device by whole game frames of 735
// samples, and compare both what the source reports and what was captured. Clip lengths are mostly
// multiples of 735, so a sound ends on a frame boundary and its last frame can be pinned down.
// Rows of a table share the fixture's runtime, so each destroys its objects before the next
// begins, and rows that look at samples clear the capture first. Constant clips make levels add up
// simply; a ramp or a sine is used where sample order or frequency matters.
class PlaybackTest : public AudioTest {
protected:
    // Index of the first captured frame (below `frames`) whose channels differ from expected(i)
    // by more than 1e-6, or -1 when they all match.
    long Mismatch(const std::function<float(std::size_t)>& expected, std::size_t frames = SIZE_MAX) const {
        // Stops at the shorter of `frames` and the capture, so the default compares everything
        // captured, and an empty capture gives -1.
        for (std::size_t i = 0; i < std::min(frames, CapturedFrames()); ++i)
            if (std::fabs(Left(i) - expected(i)) > 1e-6f || std::fabs(Right(i) - expected(i)) > 1e-6f)
                return static_cast<long>(i);
        return -1;
    }
};

}  // namespace

TEST_F(PlaybackTest, OverlappingSoundsAllReachTheMix) {
    struct Row {
        const char* why;
        bool firstViaPlay;  // the first sound is the source's main sound, not a one-shot
        // The expected mix is still computed from `b` and `bFrames`, so a row that sets this must
        // repeat the first sound's level and length there.
        bool sameClip;      // the second sound is the first clip again
        float a;
        int aFrames;
        float b;
        int bFrames;
        int delayFrames;  // game frames between the two starts
    };
    const Row rows[] = {
        {"two one-shots of different clips, staggered", false, false, 0.2f, 4410, 0.3f, 8820, 1},
        {"the same clip twice at once: the second does not cut the first", false, true, 0.25f, 4410, 0.25f,
         4410, 0},
        {"a one-shot on top of the main sound", true, false, 0.2f, 8820, 0.3f, 2205, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Makes index 0 the first sample of this row, which `expected` below counts from.
        audio.ClearCaptured();
        AudioSource* src = NewSource();
        auto clipA = ConstantClip(r.a, r.aFrames);
        auto clipB = r.sameClip ? clipA : ConstantClip(r.b, r.bFrames);
        if (r.firstViaPlay) {
            src->setClip(clipA);
            src->Play();
        } else {
            src->PlayOneShot(clipA.get());
        }
        rt.RunFrames(r.delayFrames);
        src->PlayOneShot(clipB.get());
        EXPECT_EQ(src->voiceCount(), 2);
        rt.RunFrames(1);
        EXPECT_EQ(src->voiceCount(), 2) << "both still sounding a frame later";
        EXPECT_EQ(audio.playingVoiceCount(), 2);
        EXPECT_TRUE(src->isPlaying());
        // Long enough for every row to finish. The longest, the staggered pair, ends at sample 735
        // + 8820 = 9555, which is 13 game frames, and 22 have run by now.
        rt.RunFrames(20);
        EXPECT_FALSE(src->isPlaying());
        EXPECT_EQ(src->voiceCount(), 0);

        const std::size_t bStart = static_cast<std::size_t>(r.delayFrames) * kFrame;
        // Rebuilds the mix from the row. For the staggered pair that is 0.2 up to sample 734, 0.5
        // up to 4409, 0.3 up to 9554 and silence after that.
        const auto expected = [&](std::size_t i) {
            float v = 0.f;
            if (i < static_cast<std::size_t>(r.aFrames)) v += r.a;
            if (i >= bStart && i < bStart + static_cast<std::size_t>(r.bFrames)) v += r.b;
            return v;
        };
        EXPECT_EQ(Mismatch(expected), -1) << "first frame that is not the sum of the sounds playing";
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(PlaybackTest, PitchScalesHowLongAClipSounds) {
    struct Row {
        float pitch;
        int clipRate;
        int clipFrames;
        int soundingFrames;  // output frames at 44.1 kHz
        const char* why;
    };
    // The expected length is clipFrames / clipRate / pitch * 44100. The last row gives 11025 /
    // 22050 / 2 = 0.25 s, or 11025 output frames.
    const Row rows[] = {
        {1.f, 44100, 22050, 22050, "reference: half a second"},
        {2.f, 44100, 22050, 11025, "pitch 2 halves the duration"},
        {0.5f, 44100, 22050, 44100, "pitch 0.5 doubles it"},
        {1.f, 22050, 11025, 22050, "a clip at half the output rate still lasts its own length"},
        {2.f, 22050, 11025, 11025, "clip rate and pitch combine"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        audio.ClearCaptured();
        AudioSource* src = NewSource();
        src->setClip(ConstantClip(0.5f, r.clipFrames, r.clipRate));
        src->setPitch(r.pitch);
        src->Play();
        const int endFrame = r.soundingFrames / kFrame;  // every row ends on a frame boundary
        rt.RunFrames(5);
        // Position is measured in seconds of the clip and not of real time: at pitch 2, five game
        // frames move it by 10/60 s.
        EXPECT_NEAR(src->time(), r.pitch * 5.f / 60.f, 1e-5f) << "the clip advances pitch seconds per second";
        // Stops one game frame short of the end. For 11025 samples the end is frame 15, so this
        // runs 9 more after the first 5. A row has to last at least six game frames for this count
        // not to go negative.
        rt.RunFrames(endFrame - 1 - 5);
        EXPECT_TRUE(src->isPlaying()) << "one frame before the end";
        rt.RunFrames(1);
        EXPECT_FALSE(src->isPlaying()) << "in the frame the last sample was mixed";
        // Runs on past the end, so that a sound lasting too long would show up in the count below.
        rt.RunFrames(3);
        EXPECT_EQ(SoundingFrames(), r.soundingFrames) << "length of the sound in the mix";
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(PlaybackTest, PitchRaisesTheFrequencyInTheMix) {
    std::vector<float> sine(44100);
    // A 441 Hz cycle is exactly 100 samples. Without the 0.1 phase offset some samples would fall
    // on zero, where rounding decides the sign and could add or lose crossings.
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 441.0 * i / 44100.0 + 0.1));
    auto clip = AudioClip::Create("sine441", sine, 1, 44100);
    struct Row {
        float pitch;
        double hz;
        const char* why;
    };
    const Row rows[] = {
        {1.f, 441.0, "unchanged"}, {2.f, 882.0, "an octave up"}, {0.5f, 220.5, "an octave down"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        audio.ClearCaptured();
        AudioSource* src = NewSource();
        src->setClip(clip);
        src->setPitch(r.pitch);
        src->Play();
        // Covers the slowest row completely: at pitch 0.5 the one-second clip lasts 88200 samples,
        // or 120 game frames.
        rt.RunFrames(130);
        const int frames = SoundingFrames();
        int crossings = 0;
        for (int i = 1; i < frames; ++i)
            if ((Left(static_cast<std::size_t>(i)) >= 0.f) != (Left(static_cast<std::size_t>(i - 1)) >= 0.f))
                ++crossings;
        // Two sign changes make one cycle. At pitch 2 the 441 cycles pass in half a second, so
        // about 882 crossings give 441 / 0.5 = 882 Hz. The 1% tolerance absorbs a crossing missed
        // at either end.
        const double measured = crossings / 2.0 / (frames / 44100.0);
        EXPECT_NEAR(measured, r.hz, r.hz * 0.01);
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(PlaybackTest, LoopingSoundKeepsPlayingAndWrapsSampleExactly) {
    constexpr int kLen = 4410;  // 0.1 s
    // Each sample has its own value, so a skipped, repeated or misplaced sample at the wrap would
    // show, which a constant clip would hide.
    std::vector<float> ramp(kLen);
    for (int i = 0; i < kLen; ++i) ramp[i] = 0.1f + 0.5f * static_cast<float>(i) / kLen;
    AudioSource* src = NewSource();
    src->setClip(AudioClip::Create("ramp", ramp, 1, 44100));
    src->setLoop(true);
    src->Play();
    // 61 game frames are 44835 samples: ten full passes of 4410 and 735 samples of the eleventh.
    // That is why the position below reads 735 / 44100 s.
    for (int f = 0; f < 61; ++f) {
        rt.RunFrames(1);
        ASSERT_TRUE(src->isPlaying()) << "frame " << f;
    }
    EXPECT_EQ(Mismatch([&](std::size_t i) { return ramp[i % kLen]; }), -1)
        << "every pass plays every sample once, in order";
    EXPECT_NEAR(src->time(), static_cast<float>((61 * kFrame) % kLen) / 44100.f, 1e-6f) << "time wraps too";

    // Looping switched off mid-pass: the pass in progress finishes (3675 frames = 5 frames).
    src->setLoop(false);
    rt.RunFrames(4);
    EXPECT_TRUE(src->isPlaying());
    rt.RunFrames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(PlaybackTest, StopEndsEverythingTheSourcePlays) {
    struct Row {
        const char* why;
        std::function<void(AudioSource*, AudioClip*)> start;
    };
    const Row rows[] = {
        {"main sound",
         [](AudioSource* s, AudioClip* c) {
             s->setClip(c);
             s->Play();
         }},
        {"looping main sound",
         [](AudioSource* s, AudioClip* c) {
             s->setClip(c);
             s->setLoop(true);
             s->Play();
         }},
        {"several one-shots",
         [](AudioSource* s, AudioClip* c) {
             s->PlayOneShot(c);
             s->PlayOneShot(c, 0.5f);
         }},
        {"paused main sound: UnPause after Stop must not bring it back",
         [](AudioSource* s, AudioClip* c) {
             s->setClip(c);
             s->Play();
             s->Pause();
         }},
    };
    // One second long while a row runs four game frames, so silence after Stop cannot come from
    // the clip running out.
    auto clip = ConstantClip(0.4f, 44100);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        AudioSource* src = NewSource();
        r.start(src, clip.get());
        rt.RunFrames(2);
        src->Stop();
        // Called in every row, though it is aimed at the paused one: Stop has to forget the pause,
        // or this would resume the sound.
        src->UnPause();
        EXPECT_FALSE(src->isPlaying());
        EXPECT_EQ(src->voiceCount(), 0);
        EXPECT_FLOAT_EQ(src->time(), 0.f);
        // Cleared after Stop, so the two frames below must be silent from their first sample, with
        // no fading tail.
        audio.ClearCaptured();
        rt.RunFrames(2);
        EXPECT_EQ(SoundingFrames(), 0);
        EXPECT_EQ(audio.playingVoiceCount(), 0);
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(PlaybackTest, PauseHoldsThePositionAndPlayRestarts) {
    AudioSource* src = NewSource();
    src->setClip(ConstantClip(0.4f, 44100));
    src->Play();
    rt.RunFrames(10);
    EXPECT_NEAR(src->time(), 10.f / 60.f, 1e-5f);

    src->Pause();
    // Checked before another frame runs, as the source must report the pause at once.
    EXPECT_FALSE(src->isPlaying());
    audio.ClearCaptured();
    rt.RunFrames(5);
    EXPECT_EQ(SoundingFrames(), 0) << "paused sounds are silent";
    EXPECT_NEAR(src->time(), 10.f / 60.f, 1e-5f) << "and hold their place";

    src->Play();  // on a paused source: resumes
    EXPECT_TRUE(src->isPlaying());
    rt.RunFrames(2);
    EXPECT_NEAR(src->time(), 12.f / 60.f, 1e-5f);

    // Pausing and resuming with no frame between them must lose no time, so the next frame moves
    // the position from 12 to 13.
    src->Pause();
    src->UnPause();
    rt.RunFrames(1);
    EXPECT_NEAR(src->time(), 13.f / 60.f, 1e-5f);

    src->Play();  // while playing: from the top
    EXPECT_NEAR(src->time(), 0.f, 1e-6f);
    rt.RunFrames(1);
    EXPECT_NEAR(src->time(), 1.f / 60.f, 1e-5f);

    src->setTime(0.5f);  // seek while playing
    rt.RunFrames(1);
    EXPECT_NEAR(src->time(), 0.5f + 1.f / 60.f, 1e-5f);

    src->Stop();
    // Has to come after Stop, which resets the position to 0. The value set here is then kept for
    // the Play below.
    src->setTime(0.25f);  // while stopped: where the next Play starts
    EXPECT_NEAR(src->time(), 0.25f, 1e-6f);
    src->Play();
    rt.RunFrames(1);
    EXPECT_NEAR(src->time(), 0.25f + 1.f / 60.f, 1e-5f);
}

TEST_F(PlaybackTest, VolumeMuteAndOneShotScaleSetTheLevel) {
    struct Row {
        const char* why;
        float volume;
        bool mute;
        float oneShotScale;  // < 0: played with Play
        // This is 0.5 times the clamped volume times the one-shot scale, or 0 when muted. The
        // one-shot row at half volume gives 0.5 * 0.5 * 0.5 = 0.125.
        float level;         // expected in the mix for a 0.5 clip
    };
    const Row rows[] = {
        {"full volume passes the clip through", 1.f, false, -1.f, 0.5f},
        {"volume scales linearly", 0.5f, false, -1.f, 0.25f},
        {"volume above 1 is clamped to 1", 3.f, false, -1.f, 0.5f},
        {"a one-shot's scale multiplies the source volume", 0.5f, false, 0.5f, 0.125f},
        {"mute silences the main sound", 1.f, true, -1.f, 0.f},
        {"mute silences one-shots", 1.f, true, 1.f, 0.f},
    };
    auto clip = ConstantClip(0.5f, 44100);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        audio.ClearCaptured();
        AudioSource* src = NewSource();
        src->setVolume(r.volume);
        src->setMute(r.mute);
        if (r.oneShotScale < 0.f) {
            src->setClip(clip);
            src->Play();
        } else {
            src->PlayOneShot(clip.get(), r.oneShotScale);
        }
        rt.RunFrames(3);
        // Compares from the very first sample: volume and mute were set before the start, so there
        // is no earlier level to glide from.
        EXPECT_EQ(Mismatch([&](std::size_t) { return r.level; }), -1);
        EXPECT_TRUE(src->isPlaying()) << "muted sounds keep playing";
        if (r.oneShotScale < 0.f) {
            // Muting must not hold the clip's position, which would make a sound resume late when
            // unmuted.
            EXPECT_NEAR(src->time(), 3.f / 60.f, 1e-5f);
        }
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(PlaybackTest, VolumeChangesWhilePlayingGlideOverOneFrame) {
    AudioSource* src = NewSource();
    src->setClip(ConstantClip(0.5f, 44100));
    src->Play();
    rt.RunFrames(1);
    src->setVolume(0.5f);
    rt.RunFrames(2);
    // Starts one past the frame boundary so that both samples of each pair lie inside the glide,
    // samples 735 to 1469.
    for (std::size_t i = kFrame + 1; i < 2 * kFrame; ++i)
        ASSERT_LE(Left(i), Left(i - 1)) << "no step up in the glide";
    EXPECT_GT(Left(kFrame), 0.25f) << "the change is not a jump";
    EXPECT_NEAR(Left(2 * kFrame - 1), 0.25f, 1e-6f) << "it arrives within the frame";
    // Limited to the first frame, because the level is meant to differ from 0.5 afterwards.
    EXPECT_EQ(Mismatch([](std::size_t) { return 0.5f; }, kFrame), -1) << "the frame before the change";
    for (std::size_t i = 2 * kFrame; i < 3 * kFrame; ++i)
        ASSERT_NEAR(Left(i), 0.25f, 1e-6f) << "the frame after";
}

TEST_F(PlaybackTest, SourcesStopSoundingWithTheirObject) {
    struct Row {
        const char* why;
        std::function<void(AudioSource*)> end;
    };
    // Each way of ending must silence the looping main sound and the one-shot alike. Rows that
    // destroy leave `src` dangling, so nothing after the call may use it.
    const Row rows[] = {
        {"object destroyed", [](AudioSource* s) { Object::Destroy(s->gameObject()); }},
        {"component destroyed", [](AudioSource* s) { Object::Destroy(s); }},
        {"object destroyed at once", [](AudioSource* s) { Object::DestroyImmediate(s->gameObject()); }},
        {"object deactivated", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"parent deactivated",
         [](AudioSource* s) { s->transform()->parent()->gameObject()->SetActive(false); }},
        {"source disabled", [](AudioSource* s) { s->setEnabled(false); }},
    };
    auto loud = ConstantClip(0.3f, 44100 * 4);
    // A second source at its own level shows that only the doomed source was silenced: the mix has
    // to drop from 0.3 + 0.3 + 0.1 to exactly 0.1.
    auto bystanderClip = ConstantClip(0.1f, 44100 * 4);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        GameObject* parent = GameObject::Create("parent");
        AudioSource* src = NewSource("doomed");
        src->transform()->SetParent(parent->transform());
        src->setClip(loud);
        src->setLoop(true);
        src->Play();
        src->PlayOneShot(loud.get());
        AudioSource* bystander = NewSource("bystander");
        bystander->setClip(bystanderClip);
        bystander->Play();
        rt.RunFrames(2);
        EXPECT_NEAR(Left(CapturedFrames() - 1), 0.7f, 1e-6f) << "all three sounding before";

        r.end(src);
        audio.ClearCaptured();
        rt.RunFrames(2);
        EXPECT_EQ(Mismatch([](std::size_t) { return 0.1f; }), -1) << "only the bystander is left in the mix";
        EXPECT_EQ(audio.playingVoiceCount(), 1);
        EXPECT_TRUE(bystander->isPlaying());
        // Cleans up through the parent, which is still there in every row, while `src` or its
        // object may already be gone.
        Object::DestroyImmediate(parent);
        Object::DestroyImmediate(bystander->gameObject());
    }
}

TEST_F(PlaybackTest, AClipLeavingTheRegistryKeepsSoundingToItsEnd) {
    Resources::Register<AudioClip>("Sounds/Button", ConstantClip(0.2f, 3 * kFrame));
    AudioSource* src = NewSource();
    src->PlayOneShot(Resources::Load<AudioClip>("Sounds/Button"));
    src->setClip(Resources::Load<AudioClip>("Sounds/Button"));
    src->Play();
    // Drops the source's own reference while its main sound is playing. This must neither stop the
    // sound nor free the clip.
    src->setClip(nullptr);
    Resources::Unregister<AudioClip>("Sounds/Button");  // the sounds now hold the only references
    rt.RunFrames(4);
    // The one-shot and the main sound add up to 0.4 for 2205 samples, and the fourth game frame is
    // silent.
    EXPECT_EQ(Mismatch([](std::size_t i) { return i < 3 * kFrame ? 0.4f : 0.f; }), -1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(PlaybackTest, TearingDownARuntimeWithSoundsPlayingIsSafe) {
    auto clip = ConstantClip(0.2f, 44100);
    {
        // Destroyed at the end of this block with all its sounds still running, while `clip`
        // outlives it and can be inspected afterwards.
        Runtime inner;
        for (int i = 0; i < 3; ++i) {
            auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
            s->setClip(clip);
            s->setLoop(true);
            s->Play();
            s->PlayOneShot(clip.get());
        }
        inner.RunFrames(2);
        EXPECT_EQ(inner.GetSystem<AudioSystem>().playingVoiceCount(), 6);
    }
    // The one remaining reference is the local `clip`. A higher count would mean that a voice or a
    // source still held it.
    EXPECT_EQ(clip.use_count(), 1) << "the torn-down mixer let go of the clip";
}

TEST_F(PlaybackTest, PlayOnAwakeStartsTheClipWhenTheSourceComesAlive) {
    struct Row {
        const char* why;
        bool playOnAwake;
        bool expectPlaying;
    };
    const Row rows[] = {{"set: plays on activation", true, true}, {"cleared: waits for Play", false, false}};
    auto clip = ConstantClip(0.2f, 44100);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        GameObject* obj = GameObject::Create("sleeper");
        // Deactivated before the source is added, so the component does not come alive until the
        // clip and the flag are set.
        obj->SetActive(false);
        auto* src = obj->AddComponent<AudioSource>();
        src->setClip(clip);
        src->setPlayOnAwake(r.playOnAwake);
        EXPECT_FALSE(src->isPlaying());
        obj->SetActive(true);
        EXPECT_EQ(src->isPlaying(), r.expectPlaying);
        // Disabling ends the sound, so playing after the next line means that enabling started it
        // again through the flag.
        src->setEnabled(false);
        src->setEnabled(true);
        EXPECT_EQ(src->isPlaying(), r.expectPlaying) << "re-enabling behaves the same";
        Object::DestroyImmediate(obj);
    }
}

TEST_F(PlaybackTest, BadCallsAreLoggedAndChangeNothing) {
    auto clip = ConstantClip(0.2f, 44100);
    // `logged` is a piece of text the message must contain, and it ties each refusal to its own
    // reason.
    struct Row {
        const char* why;
        std::function<void(AudioSource*)> call;
        const char* logged;
    };
    const Row rows[] = {
        {"Play without a clip", [](AudioSource* s) { s->Play(); }, "without a clip"},
        {"one-shot of nothing", [](AudioSource* s) { s->PlayOneShot(nullptr); }, "without a clip"},
        {"one-shot with a NaN scale", [&](AudioSource* s) { s->PlayOneShot(clip.get(), std::nanf("")); },
         "not a number"},
        {"Play on an inactive object",
         [&](AudioSource* s) {
             // The clip is set first, so the refusal can only be about the inactive object and not
             // about a missing clip.
             s->setClip(clip);
             s->gameObject()->SetActive(false);
             s->Play();
         },
         "inactive"},
        {"one-shot on a disabled source",
         [&](AudioSource* s) {
             s->setEnabled(false);
             s->PlayOneShot(clip.get());
         },
         "disabled"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        AudioSource* src = NewSource();
        LogCapture log;
        r.call(src);
        EXPECT_TRUE(log.Contains(r.logged));
        EXPECT_FALSE(src->isPlaying());
        EXPECT_EQ(audio.playingVoiceCount(), 0);
        Object::DestroyImmediate(src->gameObject());
    }

    AudioSource* src = NewSource();
    // Known valid values, which the refused calls below must leave in place.
    src->setPitch(2.f);
    src->setVolume(0.5f);
    {
        LogCapture log;
        src->setPitch(std::nanf(""));
        src->setVolume(INFINITY);
        src->setTime(std::nanf(""));
        // One line for each refused setter: NaN and infinity are both turned away, and neither is
        // clamped.
        EXPECT_EQ(log.lines().size(), 3u);
    }
    EXPECT_FLOAT_EQ(src->pitch(), 2.f) << "a NaN pitch keeps the old one";
    EXPECT_FLOAT_EQ(src->volume(), 0.5f);
    // Finite values out of range are clamped and not refused: -1 becomes 0, and 100 becomes the
    // maximum pitch.
    src->setPitch(-1.f);
    EXPECT_FLOAT_EQ(src->pitch(), 0.f);
    src->setPitch(100.f);
    EXPECT_FLOAT_EQ(src->pitch(), AudioSource::kMaxPitch);
}
