#pragma once
// The classic game's sound manager: menu and battle music, interface sounds looked up by name,
// battle sounds (shots, explosions) played on a fixed set of distance layers so their loudness
// follows the distance to the camera, one engine loop for all ground units and one for all planes,
// and the jingle at the end of a battle. The first manager created in a run serves the whole run;
// it fills the battle's sound slot (BattleLinks::sound), which is how units and the battle
// controller reach it.
//
// Clip lookups by name take the first clip of the list whose name contains the text (plain,
// case-sensitive), so with clips "tap_long" and "tap", PlaySound("tap") plays "tap_long".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/DistancedAudioSource.h"
#include "game/battle/VehicleEngineAudioSource.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace toyfront {

class AudioManager : public engine::Behaviour, public BattleLinks::Sound {
public:
    using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

    static AudioManager* instance;

    // Plays the background music.
    engine::AudioSource* backgroundAudioSource = nullptr;
    float volumeInGame = 0.5f;
    float volumeInMenu = 0.8f;
    // Plays the one-shot interface sounds.
    engine::AudioSource* otherAudioSource = nullptr;
    // Entry 0 the menu music, entry 1 the battle music.
    ClipList backgroundClips;
    // Interface and battle sounds; entry 0 is the tank explosion.
    ClipList clips;
    // One shot sound per weapon sound class, indexed by TypeForSound.
    ClipList attackSounds;
    // Tested in this order; each layer whose distance reaches the sound plays it.
    std::vector<DistancedAudioSource> distancedAudios;
    // Entry 0 the ground units' engine loop, entry 1 the planes'.
    std::vector<VehicleEngineAudioSource> vehicleAuidoSources;
    // Scratch: the nearest distance found for an engine loop.
    float tempF = 0.f;
    // Scratch: a distance layer played the last distanced sound.
    bool isFind = false;
    // Seconds of game time between stopping every sound and the end-of-battle jingle.
    float delayBeforeFinalSound = 0.3f;

    void Awake() override;
    void OnDestroy() override;
    // Engine-loop volumes, after the units have written their distances for the frame.
    void LateUpdate() override;

    void PlayMenuBackgroundSound();
    // Battle music at volumeInGame. Also restarts the engine loops, which the end of the
    // previous battle stopped: this is the one call every new battle makes at its start.
    void PlayIngameBackgroundSound() override;
    // Starts the first background clip whose name contains soundName from its beginning.
    void PlayBackgroundSound(const std::string& soundName);
    void StopBackgroundSound();

    // Plays the first clip of `clips` whose name contains soundName once on otherAudioSource.
    void PlaySound(const std::string& soundName);
    void PlayTapSound();
    void PlayStartSound();
    void PlaySpawnSound();
    void PlayWinSound();
    void PlayLoseSound();

    // Distance-layered play from `clips` / from soundClips; distance in world units from the
    // camera. Beyond every layer's distance nothing plays.
    void PlayDistancedSound(const std::string& soundName, float distance);
    void PlayDistancedSound(const ClipList& soundClips, const std::string& soundName, float distance);
    void PlayTankExplosionSound(float distance) override;
    void PlayPlaneExplosionSound(float distance) override;
    // sound: a TypeForSound value.
    void PlayShotSound(float distance, int sound) override;

    // Stops every sound, then plays "win" or "lose" delayBeforeFinalSound seconds later.
    void PlayFinalSound(bool isWin) override;
    // Stops every audio source in the scene, the music and the engine loops included.
    void StopAllAudioSource();
    // Empties every engine loop's slot list.
    void ClearVehicleAudios() override;
    // The slot list of engine loop k (0 ground units, 1 planes), or null.
    std::vector<float>* VehicleAudioDistances(int k) override;
    // Starts every engine loop that is not playing. The loops run for the manager's whole life
    // at the volume LateUpdate gives them; only StopAllAudioSource stops them.
    void PlayVehicleEngineSounds();

    static constexpr const char* kTapName = "tap";
    static constexpr const char* kStartName = "StartButton";
    static constexpr const char* kSpawnName = "SpawnToy";
    static constexpr const char* kWinName = "win";
    static constexpr const char* kLoseName = "lose";
    static constexpr const char* kPlaneExplosionName = "explosion_in_air";
};

}  // namespace toyfront
