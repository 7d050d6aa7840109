// The panel layer's sound player: its two stored levels, the music and sound switches, sounds
// on temporary objects, the voice chatter chain and its shared instance.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <stdexcept>

#include "SoundFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TempDir.h"

using namespace toyfront;
using namespace toyfront::soundtest;
using engine::AudioSource;
using engine::GameObject;
using engine::Settings;

namespace {

using engine::test::TempDir;

// Drives BKMusic on a null-device runtime and checks it from outside: the settings store, the
// audio listener, the state of its music source and the captured mix. BuildPlayer wakes a player,
// a test acts on it, frames are run, and then the capture is read frame by frame. Test clips hold
// one constant level, so the mean of a captured frame tells which clip was sounding and how loud.
// Table tests open a FreshRuntime per row for a clean mixer, while the settings store belongs to
// the fixture and outlives the rows, so tables that check levels clear it first.
class BKMusicTest : public SoundTest {
protected:
    // As a scene places it: a looping music source and the player on one object.
    static BKMusic* BuildPlayer(std::vector<std::string> voices = {}) {
        BKMusic* made = nullptr;
        // The builder hands the new player out through `made` and moves `voices` into it, so the
        // template is good for one instantiation: a second run could not count on the names still
        // being there.
        engine::Template t("BKMusic", [&](GameObject& root) {
            auto* music = root.AddComponent<AudioSource>();
            music->setPlayOnAwake(false);
            music->setLoop(true);
            made = root.AddComponent<BKMusic>();
            made->talkVoiceRes = std::move(voices);
        });
        engine::Object::Instantiate(t);
        return made;
    }
    // The path serves as both the resource key and the clip's name. A level of 0.1 for 0.5 s gives
    // 22050 samples of 0.1 at the 44100 Hz output rate.
    static void RegisterClip(const std::string& path, float level, float seconds) {
        engine::Resources::Register<engine::AudioClip>(path, ConstantClip(path, level, seconds));
    }
    static std::size_t TempObjects() { return GameObject::FindGameObjectsWithTag(BKMusic::kTempTag).size(); }
    // Capture frames (of kFrame output frames) in [from, to) with any sound.
    static int SoundingFrames(int from, int to) {
        // A frame that sounds for just part of its 735 output frames still has a mean above 0 and
        // counts, so totals can be one higher than the nominal length. Frames past the end of the
        // capture read as 0 and count as silent.
        int n = 0;
        for (int f = from; f < to; ++f)
            if (FrameLevel(f) > 0.f) ++n;
        return n;
    }
};

TEST_F(BKMusicTest, LevelsComeFromTheStoreAndAreWrittenBackWhenCreated) {
    struct Row {
        const char* why;
        std::function<void()> before;
        float music, sound;
    };
    // The last row stores an int under a key the player reads as a float. The stored 0 must not be
    // taken as silence, so both levels come out as 1.
    const Row rows[] = {
        {"first run: both levels 1", [] {}, 1.f, 1.f},
        {"stored levels are applied",
         [] {
             Settings::SetFloat(BKMusic::kMusicValueKey, 0.25f);
             Settings::SetFloat(BKMusic::kSoundValueKey, 0.4f);
         },
         0.25f, 0.4f},
        {"a level stored as another type reads as the default",
         [] { Settings::SetInt(BKMusic::kMusicValueKey, 0); }, 1.f, 1.f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        // The store is shared by all rows; without this, the 0.25 and 0.4 of the second row would
        // still be there for the third.
        Settings::DeleteAll();
        // Has to run before BuildPlayer, because the player takes its levels from the store while
        // it is being created.
        r.before();
        BKMusic* bk = BuildPlayer();
        ASSERT_EQ(BKMusic::Instance(), bk);
        ASSERT_NE(bk->bkSource, nullptr) << "its own audio source";
        EXPECT_FLOAT_EQ(bk->bkSource->volume(), r.music) << "the music source plays at the stored level";
        EXPECT_FLOAT_EQ(bk->musicValue, r.music);
        EXPECT_FLOAT_EQ(bk->soundValue, r.sound);
        // The fallback of -1 is no valid row value, so a key that was not written shows up as a
        // failure. In the last row it also proves that the int was replaced by a float.
        EXPECT_FLOAT_EQ(Settings::GetFloat(BKMusic::kMusicValueKey, -1.f), r.music) << "written as a float";
        EXPECT_FLOAT_EQ(Settings::GetFloat(BKMusic::kSoundValueKey, -1.f), r.sound);
    }
}

TEST_F(BKMusicTest, EveryLevelChangeIsSavedAtOnce) {
    TempDir dir;
    {
        auto disk = engine::SettingsStore::OpenFile(dir.path());
        // Settings keeps a plain pointer to the store, so `disk` must stay alive while it is
        // selected. The player is built after the switch, and both changes therefore go to the
        // file-backed store.
        Settings::Use(disk.get());
        BKMusic* bk = BuildPlayer();
        bk->ChangeMusicValue(0.3f);
        bk->ChangeSoundValue(0.6f);
        // Puts the fixture's store back before `disk` goes out of scope; otherwise Settings would
        // be left pointing at a destroyed store.
        Settings::Use(store.get());
    }  // dropped here without a Save of ours: only what the player saved is on disk
    // A second store opened on the same directory sees just what reached the disk, not values held
    // in the memory of the first one.
    auto reopened = engine::SettingsStore::OpenFile(dir.path());
    EXPECT_FLOAT_EQ(reopened->GetFloat(BKMusic::kMusicValueKey, -1.f), 0.3f);
    EXPECT_FLOAT_EQ(reopened->GetFloat(BKMusic::kSoundValueKey, -1.f), 0.6f);
}

TEST_F(BKMusicTest, SwitchesAndLevelsActOnTheMusicTheListenerAndTheStore) {
    // `music` is the level the player reports and stores, `musicVolume` the volume on its source.
    // They can differ: StopMusic sets the level to 0 but leaves the source at 1 and silences it by
    // mute and stop.
    struct Row {
        const char* why;
        std::function<void(BKMusic&)> act;
        float listener, music, sound, musicVolume;
        bool muted, playing, stopVoice;
    };
    // Each action starts from levels of 1 with the tune already playing, so a row's expected
    // values show what its action changed and, just as much, what it left alone.
    const Row rows[] = {
        {"StopMusic: stopped, muted, level 0", [](BKMusic& b) { b.StopMusic(); }, 1.f, 0.f, 1.f, 1.f, true,
         false, false},
        {"PlayMusic after StopMusic: full level, unmuted, playing",
         [](BKMusic& b) {
             b.StopMusic();
             b.PlayMusic("Sounds/tune");
         },
         1.f, 1.f, 1.f, 1.f, false, true, false},
        {"PlayMusic puts a lowered level back to 1",
         [](BKMusic& b) {
             b.ChangeMusicValue(0.3f);
             b.PlayMusic("Sounds/tune");
         },
         1.f, 1.f, 1.f, 1.f, false, true, false},
        {"StopSounds: the listener silences everything", [](BKMusic& b) { b.StopSounds(); }, 0.f, 0.f, 1.f,
         1.f, false, true, false},
        {"OpenSounds after StopSounds",
         [](BKMusic& b) {
             b.StopSounds();
             b.OpenSounds();
         },
         1.f, 1.f, 1.f, 1.f, false, true, false},
        {"SetIsOpen(false) mutes the music and nothing else", [](BKMusic& b) { b.SetIsOpen(false); }, 1.f,
         1.f, 1.f, 1.f, true, true, false},
        {"SetIsOpen(true) unmutes it",
         [](BKMusic& b) {
             b.SetIsOpen(false);
             b.SetIsOpen(true);
         },
         1.f, 1.f, 1.f, 1.f, false, true, false},
        {"ChangeMusicValue sets the source and the level", [](BKMusic& b) { b.ChangeMusicValue(0.3f); }, 1.f,
         0.3f, 1.f, 0.3f, false, true, false},
        {"ChangeSoundValue sets the sound level only", [](BKMusic& b) { b.ChangeSoundValue(0.2f); }, 1.f, 1.f,
         0.2f, 1.f, false, true, false},
        {"StopSound: level 0 and the chatter ends", [](BKMusic& b) { b.StopSound(); }, 1.f, 1.f, 0.f, 1.f,
         false, true, true},
        {"OpenSound after StopSound: the level is back, the chatter stays ended",
         [](BKMusic& b) {
             // Restoring the level does not clear isStopVoice: after this pair the sound level is
             // 1 again and the flag is still true.
             b.StopSound();
             b.OpenSound();
         },
         1.f, 1.f, 1.f, 1.f, false, true, true},
        {"a level that is not a number is refused",
         [](BKMusic& b) {
             // One setter gets NaN and the other infinity. Both must leave the level, the stored
             // value and the source volume at 1, since a bad value written to the store would come
             // back at the next start.
             b.ChangeMusicValue(std::numeric_limits<float>::quiet_NaN());
             b.ChangeSoundValue(std::numeric_limits<float>::infinity());
         },
         1.f, 1.f, 1.f, 1.f, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        Settings::DeleteAll();
        RegisterClip("Sounds/tune", 0.1f, 2.f);
        BKMusic* bk = BuildPlayer();
        // Music has to be running before the action; otherwise `playing == false` after StopMusic
        // would prove nothing.
        bk->PlayMusic("Sounds/tune");
        r.act(*bk);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), r.listener);
        EXPECT_FLOAT_EQ(bk->MusicValue(), r.music);
        EXPECT_FLOAT_EQ(bk->SoundValue(), r.sound);
        EXPECT_FLOAT_EQ(Settings::GetFloat(BKMusic::kMusicValueKey, -1.f), r.music);
        EXPECT_FLOAT_EQ(Settings::GetFloat(BKMusic::kSoundValueKey, -1.f), r.sound);
        EXPECT_FLOAT_EQ(bk->bkSource->volume(), r.musicVolume);
        EXPECT_EQ(bk->bkSource->mute(), r.muted);
        EXPECT_EQ(bk->bkSource->isPlaying(), r.playing);
        EXPECT_EQ(bk->isStopVoice, r.stopVoice);
    }
}

TEST_F(BKMusicTest, SoundsPlayOnTemporaryObjectsThatCutThemOff) {
    struct Row {
        const char* why;
        std::function<void(BKMusic&)> play;
        int soundingFrames;  // of a 3 s clip, at 60 frames a second
    };
    // Expected counts are the shorter of lifetime and clip length, times 60: 2.5 s gives 150
    // frames, while 5 s is capped by the 3 s clip at 180. NaN falls back to the one-second
    // default, so 60.
    const Row rows[] = {
        {"one second, whatever the clip's length", [](BKMusic& b) { b.PlaySound("Sounds/long"); }, 60},
        {"a lifetime of 2.5 s", [](BKMusic& b) { b.PlaySound("Sounds/long", 2.5f); }, 150},
        {"a lifetime past the clip's end lets it finish", [](BKMusic& b) { b.PlaySound("Sounds/long", 5.f); },
         180},
        {"a lifetime that is not a number counts as 1 s",
         [](BKMusic& b) { b.PlaySound("Sounds/long", std::numeric_limits<float>::quiet_NaN()); }, 60},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        Settings::DeleteAll();
        // With the clip at 0.5 and the sound level at 0.4, the mix must read 0.5 * 0.4 = 0.2,
        // which is checked at frame 10 below.
        Settings::SetFloat(BKMusic::kSoundValueKey, 0.4f);
        RegisterClip("Sounds/long", 0.5f, 3.f);
        BKMusic* bk = BuildPlayer();
        r.play(*bk);
        const auto temps = GameObject::FindGameObjectsWithTag(BKMusic::kTempTag);
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_EQ(temps[0]->name(), BKMusic::kTempObjectName);
        // Six seconds, longer than the longest lifetime in the table (5 s, or 300 frames), so the
        // temporary object must be gone in every row.
        fresh.rt.RunFrames(360);
        EXPECT_NEAR(FrameLevel(10), 0.2f, 1e-5f) << "at the sound level";
        EXPECT_NEAR(SoundingFrames(0, 360), r.soundingFrames, 1);
        EXPECT_EQ(TempObjects(), 0u) << "the object is gone";
    }
}

TEST_F(BKMusicTest, AMissingSoundIsLoggedAndItsObjectStillGoes) {
    BKMusic* bk = BuildPlayer();
    engine::LogCapture log;
    bk->PlaySound("Sounds/NoSuchSound");
    EXPECT_TRUE(log.Contains("Sounds/NoSuchSound"));
    // Seventy frames pass the default lifetime of 60 with some to spare: the object is removed on
    // time even though it had no clip to play.
    rt.RunFrames(70);
    EXPECT_EQ(TempObjects(), 0u);
    EXPECT_EQ(PeakLevel(), 0.f);
}

TEST_F(BKMusicTest, VoiceChatterChainsRandomLinesOfTheFirstFourUntilCleared) {
    // Four half-second lines of distinct levels, and two more that must never be picked.
    const float levels[] = {0.05f, 0.1f, 0.15f, 0.2f};
    for (int i = 0; i < 4; ++i) RegisterClip("Sounds/v" + std::to_string(i), levels[i], 0.5f);
    // At 0.9 a wrongly picked line stands out: two allowed lines overlapping reach at most 0.2 +
    // 0.2 = 0.4, still under the 0.45 limit checked below.
    RegisterClip("Sounds/v4", 0.9f, 0.5f);
    RegisterClip("Sounds/v5", 0.9f, 0.5f);
    BKMusic* bk = BuildPlayer({"v0", "v1", "v2", "v3", "v4", "v5"});

    bk->PlayVoice();
    std::size_t mostObjects = 0;
    // Stepping one frame at a time catches the highest number of temporary objects; a single
    // RunFrames(360) would show just the number at the end.
    for (int f = 0; f < 360; ++f) {
        rt.RunFrames(1);
        mostObjects = std::max(mostObjects, TempObjects());
    }
    EXPECT_LT(PeakLevel(), 0.45f) << "only the first four names are picked";
    EXPECT_GE(SoundingFrames(0, 360), 350) << "one line follows the other for six seconds";
    std::set<int> heard;
    // Identifies lines by their level. Half-second lines over 360 frames mean about twelve picks,
    // so hearing just one of the four would be very unlikely with even odds, and asking for two
    // keeps the test steady.
    for (int f = 0; f < 360; ++f)
        for (int i = 0; i < 4; ++i)
            if (std::fabs(FrameLevel(f) - levels[i]) < 1e-5f) heard.insert(i);
    EXPECT_GE(heard.size(), 2u) << "the lines are picked at random";
    // A line's object lives 0.5 s of sound plus 1 s, and a new line starts every 0.5 s. That makes
    // three at a time, and the fourth allows for the frame where one comes and another goes.
    EXPECT_LE(mostObjects, 4u) << "finished lines are destroyed a second after they end";

    bk->ClaerVoice();
    EXPECT_TRUE(bk->isStopVoice);
    EXPECT_EQ(rt.runningCoroutineCount(), 0u) << "no line is left waiting to start the next";
    // Restarts the capture, so frame numbers below count from the moment of clearing.
    audio().ClearCaptured();
    rt.RunFrames(60);
    EXPECT_EQ(TempObjects(), 0u);
    EXPECT_EQ(SoundingFrames(1, 60), 0) << "nothing after the first frame";

    // isStopVoice is still set from the clearing above, and PlayVoice does not reset it.
    bk->PlayVoice();
    rt.RunFrames(60);
    EXPECT_EQ(TempObjects(), 0u) << "once cleared, a new line is destroyed at once";
    // The capture was not cleared again, so this second run starts at frame 60. Frame 60 itself is
    // left out, as frame 0 was above.
    EXPECT_EQ(SoundingFrames(61, 120), 0);
}

TEST_F(BKMusicTest, VoiceChatterFromAGivenListUsesAnyOfItsClips) {
    BKMusic::ClipList clips;
    // Levels run from 0.01 to 0.06 in steps of 0.01, so clip i can be recognised as 0.01 * (i +
    // 1). The clips are passed directly and are not registered as resources.
    for (int i = 0; i < 6; ++i)
        clips.push_back(ConstantClip("line" + std::to_string(i), 0.01f * (i + 1), 0.5f));
    BKMusic* bk = BuildPlayer();
    bk->PlayVoice(clips);
    // Ten seconds give about twenty picks. If the six clips are equally likely, missing both of
    // the last two has a chance of (4/6)^20, about 3 in 10000.
    rt.RunFrames(600);
    std::set<int> heard;
    for (int f = 0; f < 600; ++f)
        for (int i = 0; i < 6; ++i)
            if (std::fabs(FrameLevel(f) - 0.01f * (i + 1)) < 1e-5f) heard.insert(i);
    EXPECT_TRUE(heard.count(4) || heard.count(5)) << "lines past the fourth are picked too";
    EXPECT_GE(SoundingFrames(0, 600), 590);
}

TEST_F(BKMusicTest, VoiceChatterWithBadContentWarnsAndNeverFloods) {
    struct Row {
        const char* why;
        std::vector<std::string> voices;
        const char* logged;
        bool sounds;
    };
    const Row rows[] = {
        {"no names", {}, "no voice lines", false},
        {"fewer than four names: picked among those", {"v0", "v1"}, "expected", true},
        {"a name without a clip ends the chain instead of restarting it every frame",
         {"gone", "gone", "gone", "gone"},
         "Sounds/gone",
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        RegisterClip("Sounds/v0", 0.1f, 0.5f);
        RegisterClip("Sounds/v1", 0.2f, 0.5f);
        BKMusic* bk = BuildPlayer(r.voices);
        // Capturing starts after the player is built, so the line count below covers PlayVoice and
        // the frames that follow.
        engine::LogCapture log;
        bk->PlayVoice();
        fresh.rt.RunFrames(120);
        EXPECT_TRUE(log.Contains(r.logged));
        EXPECT_EQ(SoundingFrames(0, 120) > 100, r.sounds);
        EXPECT_LE(TempObjects(), 3u);
        // Two seconds hold about four half-second lines, so one warning per line stays well under
        // ten, while one per frame would come to about 120.
        EXPECT_LE(log.lines().size(), 10u) << "a warning per line at most, not per frame";
    }
    engine::LogCapture log;
    // The typed empty list selects the overload that takes clips, which has its own message,
    // unlike the overload that works from names.
    BuildPlayer()->PlayVoice(BKMusic::ClipList{});
    EXPECT_TRUE(log.Contains("no voice clips"));
}

TEST_F(BKMusicTest, ANewPlayerTakesOverAndTheOldOneLivesOn) {
    engine::SceneManager::RegisterScene("Next", 1, [] { GameObject::Create("SceneObject"); });
    BKMusic* first = BuildPlayer();
    engine::Ref<BKMusic> firstRef = first;
    BKMusic* second = BuildPlayer();
    engine::Ref<BKMusic> secondRef = second;
    EXPECT_EQ(BKMusic::Instance(), second) << "every new one replaces the previous";
    // Destruction shows up once a frame has run, so the reference is checked after one.
    rt.RunFrames(1);
    EXPECT_TRUE(firstRef) << "the previous one is not destroyed";

    engine::SceneManager::LoadScene("Next");
    rt.RunFrames(1);
    EXPECT_TRUE(firstRef) << "both survive scene changes";
    EXPECT_TRUE(secondRef);
    EXPECT_EQ(BKMusic::Instance(), second);

    // The player being destroyed is not the current instance, so its clean-up must leave the
    // shared pointer alone; clearing it unconditionally would lose the second player.
    engine::Object::Destroy(first->gameObject());
    rt.RunFrames(1);
    EXPECT_EQ(BKMusic::Instance(), second) << "destroying an old one leaves the instance alone";
    engine::Object::Destroy(second->gameObject());
    rt.RunFrames(1);
    // Destroying the current player leaves the pointer null.
    EXPECT_EQ(BKMusic::Instance(), nullptr);
}

}  // namespace
