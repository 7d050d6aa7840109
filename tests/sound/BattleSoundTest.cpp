// The sound manager in a real battle: the units register their engine slots through the battle's
// sound slot, the loops follow the nearest one, shots sound on the layers, and a new battle
// brings back the loops that the end of the previous one stopped.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/battle/AudioManager.h"
#include "game/battle/SoundLibrary.h"
#include "tests/support/BattleFixture.h"

using namespace toyfront;
using engine::Vector3;

namespace {

class BattleSoundTest : public test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        runtime->GetSystem<engine::AudioSystem>().setCaptureEnabled(true);
        // Made before the battle scene, as the start-up scenes do; it survives the scene load.
        SoundLibrary::CreateAudioManager();
        sound = AudioManager::instance;
        ASSERT_NE(sound, nullptr);
        BattleScene::options().isNeedRandomBots = true;  // both armies on the field
    }

    std::vector<Bot*> Units(BotType kind) const {
        std::vector<Bot*> out;
        for (const TeamInfo& team : bc->teamsInfos) {
            const auto& list = kind == BotType::Plane ? team.botsPlanes : team.botsTanks;
            out.insert(out.end(), list.begin(), list.end());
        }
        return out;
    }
    // What the loop of `kind` should be at: from the unit nearest to the camera.
    float ExpectedVolume(BotType kind, const VehicleEngineAudioSource& loop) const {
        const Vector3 camera = gc->mainCameraTransform()->position();
        float nearest = loop.maxDistance;
        for (Bot* b : Units(kind))
            nearest = std::min(nearest, Vector3::Distance(camera, b->transform()->position()));
        return Units(kind).empty() ? 0.f : loop.maxVolume * (1.f - nearest / loop.maxDistance);
    }

    AudioManager* sound = nullptr;
};

TEST_F(BattleSoundTest, EveryVehicleFeedsItsEngineLoopAndTheNextBattleStartsTheLoopsAgain) {
    Load(GameType::Deafult, 0, 1, 0);
    const auto& tanks = sound->vehicleAuidoSources[0];
    const auto& planes = sound->vehicleAuidoSources[1];
    ASSERT_GT(Units(BotType::Tank).size(), 0u);
    EXPECT_EQ(tanks.distances.size(), Units(BotType::Tank).size()) << "one slot per ground unit";
    EXPECT_EQ(planes.distances.size(), Units(BotType::Plane).size()) << "one slot per plane";
    // The camera starts far from the armies; bring it over team 0 to hear the engines.
    gc->mainCameraTransform()->setPosition(bc->teamsInfos[0].botsTanks[0]->transform()->position() +
                                           Vector3(0.f, 20.f, -20.f));
    RunFrames(2);
    EXPECT_NEAR(tanks.audioSource->volume(), ExpectedVolume(BotType::Tank, tanks), 1e-3f);
    EXPECT_GT(tanks.audioSource->volume(), 0.f);
    EXPECT_NEAR(planes.audioSource->volume(), ExpectedVolume(BotType::Plane, planes), 1e-3f);
    EXPECT_TRUE(tanks.audioSource->isPlaying());
    ASSERT_NE(sound->backgroundAudioSource->clip(), nullptr);
    EXPECT_EQ(sound->backgroundAudioSource->clip()->name(), SoundLibrary::kBattleMusicName);
    EXPECT_FLOAT_EQ(sound->backgroundAudioSource->volume(), sound->volumeInGame);

    // The battle is decided: every sound stops.
    sound->PlayFinalSound(true);
    RunFrames(1);
    EXPECT_FALSE(tanks.audioSource->isPlaying());
    EXPECT_FALSE(sound->backgroundAudioSource->isPlaying());

    // The next battle.
    Load(GameType::Deafult, 0, 1, 0);
    EXPECT_EQ(AudioManager::instance, sound) << "the same manager serves it";
    EXPECT_TRUE(tanks.audioSource->isPlaying()) << "the engine loops are back";
    EXPECT_TRUE(planes.audioSource->isPlaying());
    EXPECT_TRUE(sound->backgroundAudioSource->isPlaying());
    EXPECT_EQ(tanks.distances.size(), Units(BotType::Tank).size()) << "only this battle's units have slots";
}

TEST_F(BattleSoundTest, AStartedBattleIsHeardThroughTheDistanceLayers) {
    Load(GameType::Deafult, 0, 1, 0);
    gc->mainCameraTransform()->setPosition(bc->teamsInfos[0].botsTanks[0]->transform()->position() +
                                           Vector3(0.f, 20.f, -20.f));
    gc->StartBattle();
    int layerSounds = 0;
    for (int f = 0; f < 60 * 20 && layerSounds == 0; ++f) {
        RunFrames(1);
        for (const DistancedAudioSource& layer : sound->distancedAudios)
            layerSounds += layer.audioSource->voiceCount();
    }
    EXPECT_GT(layerSounds, 0) << "shots play on the layers within 20 s of the start";
}

}  // namespace
