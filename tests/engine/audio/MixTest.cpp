// The mix as a whole: the listener's volume and pause, the limiter, stereo, the voice table, and
// the hand-off between the main thread and a thread that renders.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer_impl.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace audiotest;

namespace {
// Tests play constant-level clips through the audio system, advance whole game frames on the null
// device and read the captured samples back, so an expected level is plain addition: three sounds
// at 0.1 must read 0.3. The helpers start a known set of voices and find the loudest captured
// sample. Tests that need an untouched voice table or listener state build a second Runtime and
// read that runtime's system instead of the fixture's. The last test leaves the fixture and works
// a bare Mixer from two threads, where the result is clip ownership and not sound.
class MixTest : public AudioTest {
protected:
    float PeakOf(std::size_t from, std::size_t to) const {
        float p = 0.f;
        for (std::size_t i = from; i < std::min(to, CapturedFrames()); ++i)
            p = std::max({p, std::fabs(Left(i)), std::fabs(Right(i))});
        return p;
    }
    // A looping source, a one-shot and a second object's source, all sounding at 0.1 each.
    void StartEverything() {
        // One second of clip outlasts the at most six game frames a row runs, so the two sounds
        // that do not loop are still alive when the voices are counted.
        auto clip = ConstantClip(0.1f, 44100);
        AudioSource* a = NewSource("a");
        a->setClip(clip);
        a->setLoop(true);
        a->Play();
        a->PlayOneShot(clip.get());
        AudioSource* b = NewSource("b");
        b->setClip(clip);
        b->Play();
    }
};
}  // namespace

TEST_F(MixTest, ListenerVolumeScalesEverythingAndZeroSilencesIt) {
    struct Row {
        const char* why;
        float volume;
        bool setBeforeStart;
        float level;  // of the three 0.1 sounds together, once the volume has taken effect
    };
    const Row rows[] = {
        {"0 before anything plays: not one sample escapes", 0.f, true, 0.f},
        {"0 while playing: silent from the next frame on", 0.f, false, 0.f},
        {"0.5 halves the mix", 0.5f, true, 0.15f},
        {"above 1 is clamped to 1", 4.f, true, 0.3f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Runtime fresh;  // each row from a clean mixer
        // The fixture's `audio` belongs to another runtime, so the row must read `sys`. Capture
        // goes on before the first frame, which makes index 0 the first mixed sample.
        auto& sys = fresh.GetSystem<AudioSystem>();
        sys.setCaptureEnabled(true);
        if (r.setBeforeStart) AudioListener::setVolume(r.volume);
        StartEverything();
        fresh.RunFrames(2);
        std::size_t settledFrom = 0;
        if (!r.setBeforeStart) {
            AudioListener::setVolume(r.volume);
            fresh.RunFrames(1);  // the frame that fades out
            // The capture is interleaved stereo, so half its size is a frame count. After 2 + 1
            // game frames of 735 it is 2205, and the check below starts at sample 4410, past the
            // fade.
            settledFrom = sys.captured().size() / 2;
        }
        fresh.RunFrames(3);
        EXPECT_EQ(sys.playingVoiceCount(), 3) << "silenced sounds still play";
        const auto& cap = sys.captured();
        // Holds the first wrong frame, and the loop ends once it is set. Sample index 4411 is
        // reported as frame 2205.
        long bad = -1;
        for (std::size_t i = settledFrom * 2; i < cap.size() && bad < 0; ++i)
            if (std::fabs(cap[i] - r.level) > 1e-6f) bad = static_cast<long>(i / 2);
        EXPECT_EQ(bad, -1) << "first frame off the expected level";
        EXPECT_FLOAT_EQ(AudioListener::volume(), std::min(r.volume, 1.f));
    }
}

TEST_F(MixTest, ListenerPauseHoldsEverySoundAndSilencesTheMix) {
    AudioSource* src = NewSource();
    src->setClip(ConstantClip(0.3f, 44100));
    src->Play();
    rt.RunFrames(3);
    AudioListener::setPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // Cleared after the pause is set, so the ten frames below contain nothing from before it. Not
    // even a fade may follow the pause.
    audio.ClearCaptured();
    rt.RunFrames(10);
    EXPECT_EQ(SoundingFrames(), 0);
    EXPECT_EQ(CapturedFrames(), 10u * kFrame) << "the null device still keeps time";
    EXPECT_NEAR(src->time(), 3.f / 60.f, 1e-5f) << "nothing advanced";
    AudioListener::setPause(false);
    rt.RunFrames(2);
    // Three frames before the pause and two after give 5/60 s. Had the ten paused frames counted,
    // this would read 15/60.
    EXPECT_NEAR(src->time(), 5.f / 60.f, 1e-5f);
    EXPECT_NEAR(Left(CapturedFrames() - 1), 0.3f, 1e-6f);
}

TEST_F(MixTest, TheLimiterKeepsALoudMixInsideFullScale) {
    auto clip = ConstantClip(0.5f, 44100);
    for (int i = 0; i < 12; ++i) NewSource()->PlayOneShot(clip.get());  // 6.0 before limiting
    rt.RunFrames(2);
    // The peak covers both channels of the whole capture. The lower bound below matters as much as
    // the upper one, because a silent or empty capture has a peak of 0 and would satisfy the upper
    // bound alone.
    const float peak = PeakOf(0, CapturedFrames());
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(peak, 0.99f) << "bent towards full scale, not squashed";
}

TEST_F(MixTest, LevelsBelowTheKneePassUnchangedAndAboveItBendSmoothly) {
    struct Row {
        float in;
        const char* why;
    };
    const Row rows[] = {
        {0.79f, "just below the knee: untouched"}, {0.9f, "above: reduced"}, {2.f, "far above: below 1"}};
    // Carries the previous row's output, so the rows must stay ordered from quiet to loud. With
    // 0.79 passing unchanged, 0.9 has to come out between 0.79 and 0.9.
    float last = 0.f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        audio.ClearCaptured();
        AudioSource* src = NewSource();
        // Two sounds, so the level comes from the sum, not from one clamped clip.
        src->PlayOneShot(ConstantClip(r.in / 2.f, kFrame).get());
        // Each clip lasts exactly one game frame, the same length as the run below, so no row's
        // sound reaches into the next.
        src->PlayOneShot(ConstantClip(r.in / 2.f, kFrame).get());
        rt.RunFrames(1);
        const float out = Left(0);
        if (r.in <= Mixer::kLimiterKnee) {
            EXPECT_NEAR(out, r.in, 1e-6f);
        } else {
            EXPECT_LT(out, r.in);
        }
        EXPECT_LT(out, 1.f);
        EXPECT_GT(out, last) << "louder in, louder out";
        last = out;
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(MixTest, StereoClipsKeepTheirSidesAndMonoGoesToBoth) {
    AudioSource* src = NewSource();
    // Six interleaved values in two channels make three frames, while the same count in mono makes
    // six. Frame 1 is therefore 0.2 + 0.1 on the left and -0.3 + 0.1 on the right, and frame 4
    // holds the mono clip alone.
    src->PlayOneShot(AudioClip::Create("lr", {0.2f, -0.3f, 0.2f, -0.3f, 0.2f, -0.3f}, 2, 44100).get());
    src->PlayOneShot(AudioClip::Create("mono", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 1, 44100).get());
    rt.RunFrames(1);
    EXPECT_NEAR(Left(1), 0.3f, 1e-6f);
    EXPECT_NEAR(Right(1), -0.2f, 1e-6f);
    EXPECT_NEAR(Left(4), 0.1f, 1e-6f) << "the mono clip is longer in frames";
    EXPECT_NEAR(Right(4), 0.1f, 1e-6f);
}

TEST_F(MixTest, AFullVoiceTableGivesWayToTheNewestSound) {
    auto clip = ConstantClip(0.001f, 44100 * 5);
    AudioSource* src = NewSource();
    const int extra = 20;
    // No game frame runs in this loop, so no voice can end by itself. Each start past the limit
    // has to take over an existing voice, which gives exactly 20 steals.
    for (int i = 0; i < Mixer::kMaxVoices + extra; ++i) src->PlayOneShot(clip.get());
    EXPECT_EQ(audio.playingVoiceCount(), Mixer::kMaxVoices);
    EXPECT_EQ(audio.stolenVoiceCount(), static_cast<std::uint64_t>(extra));
    EXPECT_EQ(src->voiceCount(), Mixer::kMaxVoices);

    // With every voice looping there is nothing to take over: the newcomer is dropped, once warned.
    Runtime fresh;
    auto& sys = fresh.GetSystem<AudioSystem>();
    auto* looper = GameObject::Create("looper");
    // Each looping voice needs its own source, because Play on a source that is already playing
    // restarts its main sound and does not add a voice.
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        auto* s = looper->AddComponent<AudioSource>();
        s->setClip(clip);
        s->setLoop(true);
        s->Play();
    }
    // Capturing starts after the loopers, so the single expected line can only come from the two
    // refused one-shots.
    LogCapture log;
    auto* late = GameObject::Create("late")->AddComponent<AudioSource>();
    late->PlayOneShot(clip.get());
    late->PlayOneShot(clip.get());
    EXPECT_FALSE(late->isPlaying());
    EXPECT_EQ(sys.playingVoiceCount(), Mixer::kMaxVoices);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("looping"));
}

TEST_F(MixTest, RenderDrivesTheNullDeviceByHand) {
    AudioSource* src = NewSource();
    src->setClip(ConstantClip(0.25f, 1000));
    src->Play();
    // Filled with -1 so that a frame Render failed to write could not pass for silence. Two floats
    // per frame put the left sample of clip frame 999 at index 1998.
    std::vector<float> out(2 * 1500, -1.f);
    audio.Render(out.data(), 1500);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.f) << "the clip ended after 1000 frames";
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(audio.renderedFrames(), 1500u);
    EXPECT_TRUE(audio.captured().empty()) << "Render does not capture";
}

// The hand-off itself: a thread renders as SDL's would while the main thread starts, changes
// and stops sounds whose clips it drops at once. Under AddressSanitizer a clip freed while the
// render thread still reads it fails the run; afterwards every clip must have been let go.
TEST(MixerHandOff, ClipsOutliveEveryRenderThatReadsThemAndAreThenReleased) {
    Mixer mixer(44100);
    std::atomic<bool> stop{false};
    std::thread renderer([&] {
        std::vector<float> buf(2 * 256);
        while (!stop.load()) mixer.Render(buf.data(), 256);
    });
    // Weak references watch each clip without keeping it alive, so an expired entry proves that
    // the mixer gave up its last reference.
    std::vector<std::weak_ptr<const AudioClip>> made;
    std::vector<VoiceId> live;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 64 to 664 frames against render blocks of 256, so some clips fit inside
        // one block and others span several.
        auto clip = ConstantClip(0.01f, 64 + (i % 7) * 100);
        made.push_back(clip);
        // The clip is moved in, so this thread keeps no strong reference and the mixer alone
        // decides when it is freed.
        live.push_back(mixer.Start(std::move(clip), {0.5f, 1.f + 0.1f * (i % 5), i % 3 == 0, false}));
        // Ids stay in `live` until they are stopped here, even if their sound has ended by then,
        // so this call and Seek can also be handed the id of a finished voice.
        if (i % 4 == 1) mixer.SetParams(live[live.size() / 2], {0.2f, 2.f, false, i % 8 == 1});
        if (i % 4 == 2) mixer.Seek(live[live.size() / 3], 10.0);
        if (live.size() > 100) {
            mixer.Stop(live.front());
            live.erase(live.begin());
        }
        mixer.Collect();
    }
    for (VoiceId id : live) mixer.Stop(id);
    stop = true;
    renderer.join();
    // Runs after the join, when no render can still be reading a clip. This last pass therefore
    // has to release everything, which the two counts below rely on.
    mixer.Collect();
    EXPECT_EQ(mixer.liveVoiceCount(true), 0);
    int held = 0;
    for (auto& w : made) held += w.expired() ? 0 : 1;
    EXPECT_EQ(held, 0) << "clips still referenced by the mixer after everything stopped";
}
