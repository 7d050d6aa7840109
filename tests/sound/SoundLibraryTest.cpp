// The game's own sounds: every clip the managers look up exists, the managers as the scenes
// place them play them, and the radio chatter lines.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SoundFixture.h"
#include "engine/core/Log.h"
#include "game/battle/RadioChatterSynth.h"
#include "game/battle/SoundLibrary.h"
#include "game/battle/SoundSynth.h"

using namespace toyfront;
using namespace toyfront::soundtest;
using engine::AudioClip;
using engine::AudioSource;

namespace {

// Checks the game's own sound set at three depths: the clips by name and content, the managers
// built by SoundLibrary, and what is heard when those managers play. Listening tests create
// managers in a FreshRuntime, trigger one sound, run some frames and measure the peak or RMS of
// the capture, so each measurement belongs to one sound. Clip comparisons go by sample data, which
// is how shared or unrepeatable sounds are found.
class SoundLibraryTest : public SoundTest {
protected:
    // Real sounds swing around zero and their mean would be close to 0, so loudness is measured as
    // the root of the mean square over all samples of both channels. An empty capture gives 0
    // instead of dividing by zero.
    static float Rms() {
        const auto& cap = audio().captured();
        double sum = 0;
        for (float s : cap) sum += static_cast<double>(s) * s;
        return cap.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(cap.size())));
    }
};

TEST_F(SoundLibraryTest, EveryNameTheManagersLookUpIsRegistered) {
    SoundLibrary::RegisterClips();
    // Names are case-sensitive: "win" and "Win" are two separate clips. Together with the 12 shots
    // and the voice lines added below, this is the full list, and a newly registered clip needs
    // its path here or the final count fails.
    std::vector<std::string> paths = {
        "Sounds/tap",         "Sounds/StartButton", "Sounds/SpawnToy",         "Sounds/win",
        "Sounds/lose",        "Sounds/explosion",   "Sounds/explosion_in_air", "Sounds/Button",
        "Sounds/Win",         "Sounds/Lost",        "Sounds/menu_music",       "Sounds/battle_music",
        "Sounds/tank_engine", "Sounds/plane_engine"};
    for (int s = 0; s < 12; ++s)
        paths.push_back("Sounds/" + SoundLibrary::ShotClipName(static_cast<TypeForSound>(s)));
    for (const std::string& v : SoundLibrary::VoiceLineNames()) paths.push_back("Sounds/" + v);
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        AudioClip* clip = engine::Resources::Find<AudioClip>(p);
        ASSERT_NE(clip, nullptr);
        // Clips carry the bare name without the "Sounds/" prefix that belongs to the resource
        // path, so the prefix is added before comparing.
        EXPECT_EQ("Sounds/" + clip->name(), p) << "the clip carries the name the managers search for";
        EXPECT_GT(clip->length(), 0.05f);
    }
    // Valid sound classes are 0 to 11; the first value past them gives an empty name.
    EXPECT_EQ(SoundLibrary::ShotClipName(static_cast<TypeForSound>(12)), "");
    // Equal counts, with every listed path already found, mean that no extra clip is registered.
    // This relies on `paths` holding no duplicates.
    EXPECT_EQ(SoundLibrary::ClipNames().size(), paths.size()) << "nothing registered that no one looks up";
}

TEST_F(SoundLibraryTest, EveryWeaponSoundClassHasItsOwnShot) {
    SoundLibrary::RegisterClips();
    // Holds whole sample buffers, so two classes with identical audio collapse into one entry even
    // if their clips have different names, and the size falls below 12.
    std::set<std::vector<float>> distinct;
    for (int s = 0; s < 12; ++s) {
        SCOPED_TRACE(s);
        FreshRuntime fresh;
        AudioManager* m =
            engine::Object::Instantiate(SoundLibrary::AudioManagerTemplate())->GetComponent<AudioManager>();
        ASSERT_EQ(m->attackSounds.size(), 12u);
        ASSERT_NE(m->attackSounds[static_cast<std::size_t>(s)], nullptr);
        distinct.insert(m->attackSounds[static_cast<std::size_t>(s)]->data());
        // Distance 5 is near enough for every layer to take part, hence one voice on each of them
        // below.
        m->PlayShotSound(5.f, s);
        for (const DistancedAudioSource& layer : m->distancedAudios)
            EXPECT_EQ(layer.audioSource->voiceCount(), 1);
        fresh.rt.RunFrames(20);
        EXPECT_GT(PeakLevel(), 0.05f) << "it is heard";
    }
    EXPECT_EQ(distinct.size(), 12u) << "no two classes share a sound";
}

TEST_F(SoundLibraryTest, TheScenesManagerHasItsClipsInPlaceAndANearShotIsLouder) {
    SoundLibrary::CreateAudioManager();
    AudioManager* m = AudioManager::instance;
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->clips.empty());
    EXPECT_EQ(m->clips[0]->name(), SoundLibrary::kTankExplosionName) << "clips[0] is the tank explosion";
    ASSERT_EQ(m->backgroundClips.size(), 2u);
    EXPECT_EQ(m->backgroundClips[0]->name(), SoundLibrary::kMenuMusicName);
    EXPECT_EQ(m->backgroundClips[1]->name(), SoundLibrary::kBattleMusicName);
    // The order matters: index 0 is the tank loop and index 1 the plane loop, as the clip names
    // below confirm.
    ASSERT_EQ(m->vehicleAuidoSources.size(), 2u);
    for (const VehicleEngineAudioSource& loop : m->vehicleAuidoSources) {
        EXPECT_TRUE(loop.audioSource->isPlaying());
        EXPECT_TRUE(loop.audioSource->loop());
        EXPECT_EQ(loop.audioSource->volume(), 0.f) << "silent until a vehicle registers";
    }
    EXPECT_EQ(m->vehicleAuidoSources[0].audioSource->clip()->name(), SoundLibrary::kTankEngineName);
    EXPECT_EQ(m->vehicleAuidoSources[1].audioSource->clip()->name(), SoundLibrary::kPlaneEngineName);
    // Compares neighbours, so distances must strictly rise and volumes strictly fall: two layers
    // with the same distance would fail as well.
    for (std::size_t i = 1; i < m->distancedAudios.size(); ++i) {
        EXPECT_GT(m->distancedAudios[i].distance, m->distancedAudios[i - 1].distance)
            << "layers nearest first";
        EXPECT_LT(m->distancedAudios[i].volume, m->distancedAudios[i - 1].volume);
    }

    // The same explosion near the camera and far from it.
    float near = 0.f, far = 0.f;
    // Each distance gets its own runtime and manager, so the capture of the near explosion does
    // not leak into the far one. Both are measured over the same 60 frames, which makes the two
    // RMS values comparable; the 50 below just sorts 10 into `near` and 120 into `far`.
    for (float d : {10.f, 120.f}) {
        FreshRuntime fresh;
        SoundLibrary::CreateAudioManager();
        AudioManager::instance->PlayTankExplosionSound(d);
        fresh.rt.RunFrames(60);
        (d < 50.f ? near : far) = Rms();
    }
    EXPECT_GT(far, 0.f) << "a far explosion is still heard";
    EXPECT_GT(near, 3.f * far) << "a near one much more so";
}

TEST_F(SoundLibraryTest, TheInterfaceAndPanelSoundsAreHeard) {
    struct Row {
        const char* why;
        std::function<void()> play;
    };
    // The lambdas look up the instance when called, not when the table is built, so the rows can
    // be written before any manager exists.
    const Row rows[] = {
        {"tap", [] { AudioManager::instance->PlayTapSound(); }},
        {"start", [] { AudioManager::instance->PlayStartSound(); }},
        {"spawn", [] { AudioManager::instance->PlaySpawnSound(); }},
        {"victory", [] { AudioManager::instance->PlayWinSound(); }},
        {"defeat", [] { AudioManager::instance->PlayLoseSound(); }},
        {"plane explosion", [] { AudioManager::instance->PlayPlaneExplosionSound(40.f); }},
        {"menu music", [] { AudioManager::instance->PlayMenuBackgroundSound(); }},
        {"battle music", [] { AudioManager::instance->PlayIngameBackgroundSound(); }},
        {"panel button", [] { BKMusic::Instance()->PlaySound(SoundLibrary::kButtonPath); }},
        {"panel victory", [] { BKMusic::Instance()->PlaySound(SoundLibrary::kWinPath); }},
        {"panel defeat", [] { BKMusic::Instance()->PlaySound(SoundLibrary::kLostPath); }},
        {"panel music", [] { BKMusic::Instance()->PlayMusic("Sounds/menu_music"); }},
        {"radio chatter", [] { BKMusic::Instance()->PlayVoice(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        // Both managers are present in every row. The engine loops that start with the first one
        // are at volume 0 until a vehicle registers, so they add nothing to the peak.
        SoundLibrary::CreateAudioManager();
        SoundLibrary::CreateBKMusic();
        // Opened after the managers are built, so it collects what the played sound logs. A
        // warning or anything more severe fails the row and prints its text.
        engine::LogCapture log;
        r.play();
        fresh.rt.RunFrames(30);
        EXPECT_GT(PeakLevel(), 0.02f);
        for (const auto& [level, line] : log.lines()) EXPECT_LT(level, engine::LogLevel::Warning) << line;
    }
}

TEST_F(SoundLibraryTest, ThePanelPlayerComesWithFourChatterLines) {
    SoundLibrary::CreateBKMusic();
    BKMusic* bk = BKMusic::Instance();
    ASSERT_NE(bk, nullptr);
    EXPECT_EQ(bk->talkVoiceRes, SoundLibrary::VoiceLineNames());
    // PlayVoice picks among the first kVoicePick names and logs a warning when the list is
    // shorter, so the shipped list must be at least that long.
    EXPECT_GE(bk->talkVoiceRes.size(), static_cast<std::size_t>(BKMusic::kVoicePick));
    ASSERT_NE(bk->bkSource, nullptr);
    EXPECT_TRUE(bk->bkSource->loop()) << "music loops";
}

TEST_F(SoundLibraryTest, ChatterLinesAreDistinctRepeatableRadioBursts) {
    std::set<std::vector<float>> distinct;
    for (int i = 0; i < RadioChatterSynth::kLineCount; ++i) {
        SCOPED_TRACE(i);
        // Two calls with the same index must agree sample for sample, so the synth may not draw on
        // the clock or on state left by an earlier call.
        auto a = RadioChatterSynth::Make(i, "line");
        auto b = RadioChatterSynth::Make(i, "line");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->data(), b->data()) << "the same bytes on every call";
        EXPECT_EQ(a->frequency(), RadioChatterSynth::kSampleRate);
        EXPECT_GT(a->length(), 0.6f);
        EXPECT_LT(a->length(), 3.f) << "short lines";
        float peak = 0.f;
        // Takes the largest absolute sample. The bounds below keep a line audible, above 0.3, and
        // well short of full scale, at most 0.61.
        for (float s : a->data()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.61f);
        // Exact zeros at both ends matter because a jump from silence to a non-zero sample is
        // heard as a click.
        EXPECT_EQ(a->data().front(), 0.f) << "no click at the start";
        EXPECT_EQ(a->data().back(), 0.f) << "nor at the end";
        distinct.insert(a->data());
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(RadioChatterSynth::kLineCount));
    engine::LogCapture log;
    // Valid indices are 0 to kLineCount - 1. One past the end and -1 test both borders, and each
    // must give null.
    EXPECT_EQ(RadioChatterSynth::Make(RadioChatterSynth::kLineCount, "x"), nullptr);
    EXPECT_EQ(RadioChatterSynth::Make(-1, "x"), nullptr);
    EXPECT_TRUE(log.Contains("no voice line"));
}

}  // namespace
