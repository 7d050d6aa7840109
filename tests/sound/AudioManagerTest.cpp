// The classic sound manager: distance layers, clip lookup by name, engine-loop volumes, the end
// jingle, the music, its shared instance and the button click sound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SoundFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/TapSound.h"

using namespace toyfront;
using namespace toyfront::soundtest;
using engine::AudioSource;
using engine::GameObject;

namespace {

// Ordered comparisons with NaN are false, so a layer check written as distance <= limit stays
// silent, while its negated form, distance > limit, would let the sound through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The tests look at the state of the sources and at the mixed output read with FrameLevel. The
// clips hold a constant level, so a frame's level is the sum of clip level times source volume
// over the sounding voices, and the expected numbers can be worked out by hand.
class AudioManagerTest : public SoundTest {
protected:
    // The example layers, a 0.1 shot, the two explosions and three shot classes.
    static AudioManager* LayeredManager() {
        return BuildManager([](AudioManager& m, GameObject& root) {
            AddExampleLayers(m, root);
            // The order matters, since a lookup takes the first clip whose name contains the text.
            // "explosion" stands before "explosion_in_air", so a search for the shorter text would
            // never reach the plane's clip. The differing levels tell in the mix which clip was
            // played.
            m.clips = {ConstantClip("explosion", 0.01f, 1.f), ConstantClip("explosion_in_air", 0.02f, 1.f),
                       ConstantClip("shot", 0.1f, 1.f)};
            // The index in this list is the shot class. Each level is twice the one before, so the
            // mix shows which class sounded.
            m.attackSounds = {ConstantClip("shot_Pistol", 0.01f, 1.f), ConstantClip("shot_PP", 0.02f, 1.f),
                              ConstantClip("shot_Rifle", 0.04f, 1.f)};
        });
    }
    // One engine loop per kind: ground units max 0.8 within 100, planes max 0.5 within 50.
    // The loop clips are constant 0.5 and 0.25, so the mix is 0.5 × tank volume + 0.25 × plane volume.
    static AudioManager* EngineManager() {
        return BuildManager([](AudioManager& m, GameObject& root) {
            AudioSource* tank = ChildSource(root, "TankEngine", true);
            tank->setClip(ConstantClip("tank_engine", 0.5f, 1.f));
            // Both loops start at volume 0, so whatever is heard later was set by the manager from
            // the registered distances.
            tank->setVolume(0.f);
            AudioSource* plane = ChildSource(root, "PlaneEngine", true);
            plane->setClip(ConstantClip("plane_engine", 0.25f, 1.f));
            plane->setVolume(0.f);
            // The position in this list is the kind a unit registers with: 0 for ground units, 1
            // for planes. An entry holds the maximum distance, the registered distances, the
            // source and the maximum volume.
            m.vehicleAuidoSources = {{100.f, {}, tank, 0.8f}, {50.f, {}, plane, 0.5f}};
        });
    }
    // What a unit does: take the list's length as its slot, append 100, then write its distance.
    static void Register(int kind, float distance) {
        std::vector<float>* list = BattleLinks::sound->VehicleAudioDistances(kind);
        // A failed ASSERT leaves Register only, not the test that called it. It still keeps the
        // null list from being used below.
        ASSERT_NE(list, nullptr);
        const std::size_t slot = list->size();
        // The starting value 100 is silent for both kinds: it is exactly the tanks' limit and
        // beyond the planes' 50.
        list->push_back(100.f);
        (*list)[slot] = distance;
    }
};

TEST_F(AudioManagerTest, EveryLayerWhoseDistanceReachesTheSoundPlaysIt) {
    struct Row {
        const char* why;
        float distance;
        bool near, middle, far;
        float level;  // 0.1 × the volumes of the layers that play
    };
    // The levels follow from layer volumes of 1, 0.6 and 0.3. All three give 0.1 × 1.9 = 0.19, the
    // last two 0.1 × 0.9 = 0.09, and the far one alone 0.03.
    const Row rows[] = {
        {"nearer than every layer: all three", 10.f, true, true, true, 0.19f},
        {"exactly at the near layer's distance still counts", 20.f, true, true, true, 0.19f},
        {"between near and middle: the last two", 35.f, false, true, true, 0.09f},
        {"between middle and far: the far one", 70.f, false, false, true, 0.03f},
        {"exactly at the far layer's distance", 100.f, false, false, true, 0.03f},
        {"beyond every layer: silent", 120.f, false, false, false, 0.f},
        {"a distance that is not a number plays nowhere", kNaN, false, false, false, 0.f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // A runtime for each row keeps the voices and the manager of the row before out of this
        // row's mix.
        FreshRuntime fresh;
        AudioManager* m = LayeredManager();
        m->PlayDistancedSound("shot", r.distance);
        // isFind tells whether at least one layer took the sound, so it must be false for the
        // silent rows.
        EXPECT_EQ(m->isFind, r.near || r.middle || r.far);
        const bool expected[3] = {r.near, r.middle, r.far};
        for (int i = 0; i < 3; ++i) {
            const DistancedAudioSource& layer = m->distancedAudios[static_cast<std::size_t>(i)];
            EXPECT_EQ(layer.audioSource->voiceCount(), expected[i] ? 1 : 0) << "layer " << i;
            // The volume is compared just for layers that played, as playing is what gives the
            // source its layer's volume.
            if (expected[i]) {
                EXPECT_FLOAT_EQ(layer.audioSource->volume(), layer.volume) << "layer " << i;
            }
        }
        fresh.rt.RunFrames(3);
        EXPECT_NEAR(FrameLevel(2), r.level, 1e-4f) << "the mix once the layer volumes have settled";
    }
}

TEST_F(AudioManagerTest, ExplosionsAndShotsPlayTheirOwnClipsOnTheLayers) {
    struct Row {
        const char* why;
        std::function<void(AudioManager&)> play;
        float level;  // at distance 10, so on all three layers (1.9 × the clip's level)
    };
    // At distance 10 the layers add up to 1.9, so shot class 2 gives 1.9 × 0.04 = 0.076. The two
    // refused rows expect silence.
    const Row rows[] = {
        {"a ground unit's wreck: the clip named like clips[0]",
         [](AudioManager& m) { m.PlayTankExplosionSound(10.f); }, 0.019f},
        {"a plane's wreck: \"explosion_in_air\", not the ground explosion before it",
         [](AudioManager& m) { m.PlayPlaneExplosionSound(10.f); }, 0.038f},
        {"shot class 0", [](AudioManager& m) { m.PlayShotSound(10.f, 0); }, 0.019f},
        {"shot class 2", [](AudioManager& m) { m.PlayShotSound(10.f, 2); }, 0.076f},
        {"a class past the list is refused", [](AudioManager& m) { m.PlayShotSound(10.f, 3); }, 0.f},
        {"a negative class is refused", [](AudioManager& m) { m.PlayShotSound(10.f, -1); }, 0.f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        // The capture has to exist before the sound is asked for, because a refused class is
        // logged during that call.
        engine::LogCapture log;
        r.play(*LayeredManager());
        fresh.rt.RunFrames(3);
        EXPECT_NEAR(FrameLevel(2), r.level, 1e-4f);
        // A level of exactly 0 marks the refused rows in this table, so it also selects the rows
        // that must have logged something.
        if (r.level == 0.f) {
            EXPECT_TRUE(log.Contains("no shot sound")) << "a refused class is logged";
        }
    }
}

TEST_F(AudioManagerTest, NamedSoundsPlayTheFirstClipWhoseNameContainsTheText) {
    struct Row {
        const char* why;
        std::string name;
        float level;
    };
    // The search goes through the clips in list order and stops at the first hit, so "tap" finds
    // "tap_long" at 0.3 and never gets to the exact name at 0.1.
    const Row rows[] = {
        {"an earlier clip containing the name wins over the exact one", "tap", 0.3f},
        {"a name only one clip contains", "win", 0.05f},
        {"the match is case-sensitive", "Tap", 0.f},
        {"no match plays nothing", "drum", 0.f},
        {"the empty text is in every name: the first clip", "", 0.3f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        AudioManager* m = BuildManager([](AudioManager& mm, GameObject&) {
            mm.clips = {ConstantClip("tap_long", 0.3f, 1.f), ConstantClip("tap", 0.1f, 1.f),
                        ConstantClip("win", 0.05f, 1.f)};
        });
        m->PlaySound(r.name);
        fresh.rt.RunFrames(2);
        EXPECT_NEAR(FrameLevel(1), r.level, 1e-5f);
    }
}

TEST_F(AudioManagerTest, InterfaceSoundsOverlapOnTheInterfaceSource) {
    AudioManager* m = BuildManager([](AudioManager& mm, GameObject&) {
        // The levels are spaced so that the sum shows what sounded: 2 × 0.1 + 0.02 + 0.004 =
        // 0.224. A lost tap would leave 0.124.
        mm.clips = {ConstantClip("tap", 0.1f, 1.f), ConstantClip("StartButton", 0.02f, 1.f),
                    ConstantClip("SpawnToy", 0.004f, 1.f)};
    });
    m->PlayTapSound();
    m->PlayStartSound();
    m->PlaySpawnSound();
    m->PlayTapSound();
    rt.RunFrames(2);
    // Four voices on one source mean that the second tap did not cut off the first.
    EXPECT_EQ(m->otherAudioSource->voiceCount(), 4);
    EXPECT_NEAR(FrameLevel(1), 0.224f, 1e-5f) << "two taps, the start sound and the spawn sound";
}

TEST_F(AudioManagerTest, EngineLoopsFollowTheNearestRegisteredVehicleOfTheirKind) {
    struct Row {
        const char* why;
        std::vector<float> tanks, planes;
        float tankVolume, planeVolume;
    };
    // The volume is the maximum times (1 - nearest / maxDistance) and 0 from maxDistance on. A
    // tank at 30 gives 0.8 × 0.7 = 0.56, where one at 80 would give 0.16. A plane at 25 of 50
    // gives 0.5 × 0.5 = 0.25.
    const Row rows[] = {
        {"nothing registered: both silent", {}, {}, 0.f, 0.f},
        {"one tank at 25 of 100: 0.8 × 0.75", {25.f}, {}, 0.6f, 0.f},
        {"a tank beyond maxDistance is silent", {150.f}, {}, 0.f, 0.f},
        {"a tank exactly at maxDistance is silent", {100.f}, {}, 0.f, 0.f},
        {"a tank at the camera: maxVolume", {0.f}, {}, 0.8f, 0.f},
        {"tanks at 30 and 80: the nearer one rules", {30.f, 80.f}, {}, 0.56f, 0.f},
        {"the same in the other order", {80.f, 30.f}, {}, 0.56f, 0.f},
        {"a slot that is not a number is passed over", {kNaN, 40.f}, {}, 0.48f, 0.f},
        {"planes have their own loop and maxDistance", {}, {10.f}, 0.f, 0.4f},
        {"a plane at 60 is past the planes' 50", {}, {60.f}, 0.f, 0.f},
        {"both kinds at once", {50.f}, {25.f}, 0.4f, 0.25f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        AudioManager* m = EngineManager();
        for (float d : r.tanks) Register(0, d);
        for (float d : r.planes) Register(1, d);
        // The distances are written once and hold for all three frames, so the manager has to
        // leave the lists filled after reading them.
        fresh.rt.RunFrames(3);
        EXPECT_NEAR(m->vehicleAuidoSources[0].audioSource->volume(), r.tankVolume, 1e-6f);
        EXPECT_NEAR(m->vehicleAuidoSources[1].audioSource->volume(), r.planeVolume, 1e-6f);
        // With both kinds at once this is 0.5 × 0.4 + 0.25 × 0.25 = 0.2625.
        EXPECT_NEAR(FrameLevel(2), 0.5f * r.tankVolume + 0.25f * r.planeVolume, 1e-4f) << "the mixed loops";
    }
}

TEST_F(AudioManagerTest, ClearingTheSlotsSilencesTheLoopsUntilVehiclesRegisterAgain) {
    AudioManager* m = EngineManager();
    EXPECT_EQ(BattleLinks::sound->VehicleAudioDistances(2), nullptr) << "only two kinds of loop";
    EXPECT_EQ(BattleLinks::sound->VehicleAudioDistances(-1), nullptr);
    Register(0, 25.f);
    Register(1, 10.f);
    rt.RunFrames(1);
    EXPECT_NEAR(m->vehicleAuidoSources[0].audioSource->volume(), 0.6f, 1e-6f);

    // Clearing empties the lists themselves, so a slot number a unit took earlier is no longer
    // valid and the unit must register again. The volumes are checked after a further frame, which
    // is when the loops follow.
    BattleLinks::sound->ClearVehicleAudios();
    EXPECT_TRUE(m->vehicleAuidoSources[0].distances.empty());
    EXPECT_TRUE(m->vehicleAuidoSources[1].distances.empty());
    rt.RunFrames(1);
    EXPECT_EQ(m->vehicleAuidoSources[0].audioSource->volume(), 0.f);
    EXPECT_EQ(m->vehicleAuidoSources[1].audioSource->volume(), 0.f);

    Register(0, 50.f);
    rt.RunFrames(1);
    EXPECT_NEAR(m->vehicleAuidoSources[0].audioSource->volume(), 0.4f, 1e-6f)
        << "the next battle's tank counts";
}

TEST_F(AudioManagerTest, EngineLoopsPlayFromTheStartAndRestartWithEachNewBattle) {
    AudioManager* m = EngineManager();
    m->backgroundClips = {ConstantClip("menu_music", 0.01f, 2.f), ConstantClip("battle_music", 0.02f, 2.f)};
    AudioSource* tank = m->vehicleAuidoSources[0].audioSource;
    AudioSource* plane = m->vehicleAuidoSources[1].audioSource;
    EXPECT_TRUE(tank->isPlaying()) << "playing as soon as the manager exists";
    EXPECT_TRUE(plane->isPlaying());

    // The first battle ends: every sound stops, the loops with it.
    Register(0, 25.f);
    // This manager has no clips for a jingle, so what can be seen of the call here is that it
    // stops the sources.
    m->PlayFinalSound(true);
    rt.RunFrames(2);
    EXPECT_FALSE(tank->isPlaying());
    EXPECT_FALSE(plane->isPlaying());

    // The next battle's controller starts its music; the loops come back with it.
    m->ClearVehicleAudios();
    m->PlayIngameBackgroundSound();
    EXPECT_TRUE(tank->isPlaying());
    EXPECT_TRUE(plane->isPlaying());
    EXPECT_TRUE(tank->loop());
    Register(0, 25.f);
    // Dropping the frames captured so far makes the frame number below count from the start of the
    // new battle.
    audio().ClearCaptured();
    rt.RunFrames(3);
    // The tank at 25 has volume 0.6, so the loop adds 0.5 × 0.6 = 0.3, and the battle music adds
    // 0.02 times its own volume.
    EXPECT_NEAR(FrameLevel(2), 0.5f * 0.6f + 0.02f * m->volumeInGame, 1e-4f)
        << "the tank loop and the battle music";

    const float into = tank->time();
    // The loop must be clearly past its start, or the comparison below could not tell carrying on
    // from starting over.
    ASSERT_GT(into, 0.04f);
    m->PlayIngameBackgroundSound();
    EXPECT_FLOAT_EQ(tank->time(), into) << "a loop already playing carries on instead of starting over";
}

TEST_F(AudioManagerTest, FinalSoundSilencesEverythingAtOnceAndPlaysTheJingleLater) {
    struct Row {
        const char* why;
        bool isWin;
        float timeScale;
        // The two bounds leave a gap in which nothing is checked, so the exact frame of the start
        // may shift a little. At about 60 frames a second, 0.3 s is 18 frames, between 16 and 19,
        // and half speed makes it 36, between 34 and 37.
        int lastSilentFrame, firstJingleFrame;  // frames after the call
        float level;
    };
    const Row rows[] = {
        {"victory: \"win\" 0.3 s later", true, 1.f, 16, 19, 0.2f},
        {"defeat: \"lose\" 0.3 s later", false, 1.f, 16, 19, 0.4f},
        {"at half speed the delay lasts twice as many frames", true, 0.5f, 34, 37, 0.2f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        AudioManager* m = BuildManager([](AudioManager& mm, GameObject& root) {
            AddExampleLayers(mm, root);
            mm.backgroundClips = {ConstantClip("menu_music", 0.05f, 5.f),
                                  ConstantClip("battle_music", 0.05f, 5.f)};
            mm.clips = {ConstantClip("explosion", 0.1f, 5.f), ConstantClip("win", 0.2f, 1.f),
                        ConstantClip("lose", 0.4f, 1.f)};
        });
        // Another object's source, as the panel layer's music would be.
        AudioSource* other = GameObject::Create("Elsewhere")->AddComponent<AudioSource>();
        other->setClip(ConstantClip("elsewhere", 0.05f, 5.f));
        other->Play();
        m->PlayIngameBackgroundSound();
        m->PlayTankExplosionSound(10.f);
        engine::Time::setTimeScale(r.timeScale);
        fresh.rt.RunFrames(3);
        // The explosion on three layers gives 0.1 × 1.9 = 0.19, which is under the bound by
        // itself, so at least one more source must be heard too.
        ASSERT_GT(FrameLevel(2), 0.2f) << "music, explosion and the other source are sounding";

        m->PlayFinalSound(r.isWin);
        // Captured frames are dropped right after the call, so the frame numbers in the table
        // count from it.
        audio().ClearCaptured();
        fresh.rt.RunFrames(r.firstJingleFrame + 3);
        for (int f = 1; f <= r.lastSilentFrame; ++f) ASSERT_EQ(FrameLevel(f), 0.f) << "frame " << f;
        EXPECT_FALSE(other->isPlaying()) << "every source in the scene stops";
        EXPECT_NEAR(FrameLevel(r.firstJingleFrame + 1), r.level, 1e-5f);
        // The time scale is set through a static call and not on the row's runtime, so it is put
        // back before the next row.
        engine::Time::setTimeScale(1.f);
    }
}

TEST_F(AudioManagerTest, BackgroundMusicStartsOverWithItsVolume) {
    AudioManager* m = BuildManager([](AudioManager& mm, GameObject&) {
        mm.backgroundClips = {ConstantClip("menu_music", 0.1f, 5.f), ConstantClip("battle_music", 0.1f, 5.f)};
    });
    AudioSource* music = m->backgroundAudioSource;
    struct Row {
        const char* why;
        std::function<void()> play;
        const char* clip;
        float volume;
    };
    // The rows share one manager and depend on their order. The third keeps the 0.5 that the
    // second set, and the fourth keeps the menu clip that the third chose.
    const Row rows[] = {
        {"the menu's music at volumeInMenu", [m] { m->PlayMenuBackgroundSound(); }, "menu_music", 0.8f},
        {"the battle's music at volumeInGame", [m] { m->PlayIngameBackgroundSound(); }, "battle_music", 0.5f},
        {"by part of a name; the volume is left as it is", [m] { m->PlayBackgroundSound("menu"); },
         "menu_music", 0.5f},
        {"a name no clip has leaves the music alone", [m] { m->PlayBackgroundSound("opera"); }, "menu_music",
         0.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        r.play();
        ASSERT_NE(music->clip(), nullptr);
        EXPECT_EQ(music->clip()->name(), r.clip);
        EXPECT_FLOAT_EQ(music->volume(), r.volume);
        EXPECT_TRUE(music->isPlaying());
    }

    // The music has to be well into the clip first, so that a time near 0 afterwards can only come
    // from a restart.
    rt.RunFrames(30);
    ASSERT_GT(music->time(), 0.4f);
    m->PlayMenuBackgroundSound();
    EXPECT_LT(music->time(), 0.02f) << "the same music again starts from its beginning";
    m->StopBackgroundSound();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioManagerTest, TheFirstManagerServesTheRunAndLaterOnesDestroyThemselves) {
    // The scene builds a manager with volumeInGame 0.1, and the duplicate further down gets 0.2.
    // The first keeps the default 0.5, so this value shows whose configuration survived.
    engine::SceneManager::RegisterScene("WithItsOwnManager", 1, [] {
        BuildManager([](AudioManager& m, GameObject&) { m.volumeInGame = 0.1f; });
    });
    AudioManager* first = BuildManager();
    // These references turn false when their object is destroyed. The plain pointer first would
    // not show that.
    engine::Ref<AudioManager> firstRef = first;
    engine::Ref<AudioSource> musicRef = first->backgroundAudioSource;
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_EQ(BattleLinks::sound, first) << "the battle reaches the sound manager through its slot";

    BuildManager([](AudioManager& m, GameObject&) { m.volumeInGame = 0.2f; });
    // The extra manager is counted after a frame, so it has until then to remove itself.
    rt.RunFrames(1);
    EXPECT_EQ(engine::Object::FindObjectsOfType<AudioManager>().size(), 1u) << "the duplicate is gone";
    EXPECT_EQ(AudioManager::instance, first);

    engine::SceneManager::LoadScene("WithItsOwnManager");
    rt.RunFrames(1);
    ASSERT_TRUE(firstRef) << "the first manager survives the scene change";
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_FLOAT_EQ(AudioManager::instance->volumeInGame, 0.5f) << "with its own configuration";
    EXPECT_EQ(engine::Object::FindObjectsOfType<AudioManager>().size(), 1u) << "the scene's own manager went";
    EXPECT_TRUE(musicRef) << "and so do its sources";

    // Destroying the manager has to empty both instance and the battle's slot, or they would point
    // at a dead object and the next manager would take itself for a duplicate.
    engine::Object::Destroy(first->gameObject());
    rt.RunFrames(1);
    EXPECT_EQ(AudioManager::instance, nullptr);
    EXPECT_EQ(BattleLinks::sound, nullptr) << "the battle skips its sound calls from now on";
    AudioManager* next = BuildManager();
    EXPECT_EQ(AudioManager::instance, next) << "with none left, a new one takes the place";
}

TEST_F(AudioManagerTest, TapSoundGivesItsButtonTheClickSound) {
    struct Row {
        const char* why;
        bool start;
        bool withManager;
        float level;
    };
    // The two clips have different levels, 0.1 and 0.3, so the mix shows which sound the button
    // chose.
    const Row rows[] = {
        {"an ordinary button taps", false, true, 0.1f},
        {"the start button plays the start sound", true, true, 0.3f},
        {"without a sound manager a click is silent", false, false, 0.f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        FreshRuntime fresh;
        if (r.withManager)
            BuildManager([](AudioManager& m, GameObject&) {
                m.clips = {ConstantClip("tap", 0.1f, 1.f), ConstantClip("StartButton", 0.3f, 1.f)};
            });
        GameObject* go = GameObject::Create("Button");
        auto* button = go->AddComponent<engine::Button>();
        // The start flag is set after the component is added but before the first frame, in which
        // TapSound starts.
        go->AddComponent<TapSound>()->start = r.start;
        fresh.rt.RunFrames(1);  // TapSound hooks the button up as it starts
        button->Press();
        audio().ClearCaptured();
        fresh.rt.RunFrames(2);
        EXPECT_NEAR(FrameLevel(1), r.level, 1e-5f);
    }
}

TEST_F(AudioManagerTest, TapSoundLetsGoOfItsButton) {
    BuildManager([](AudioManager& m, GameObject&) { m.clips = {ConstantClip("tap", 0.1f, 1.f)}; });
    {
        engine::LogCapture log;
        GameObject::Create("Plain")->AddComponent<TapSound>();
        rt.RunFrames(1);
        EXPECT_TRUE(log.Contains("no button")) << "a TapSound without a button says so";
    }
    GameObject* go = GameObject::Create("Button");
    auto* button = go->AddComponent<engine::Button>();
    auto* tap = go->AddComponent<TapSound>();
    rt.RunFrames(1);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    // Just the component is destroyed. The button lives on, so the component has to take its own
    // listener off.
    engine::Object::Destroy(tap);
    rt.RunFrames(1);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u) << "no handler left pointing at the destroyed component";
    // Pressing the button once more must not call into the destroyed component. No check follows,
    // as returning normally is the result wanted.
    button->Press();
}

}  // namespace
