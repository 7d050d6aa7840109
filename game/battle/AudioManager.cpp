/*
 * Plays music, one-shot sounds and engine loops through the audio sources of the single manager
 * that Awake keeps. One-shot sounds are found by name in a clip list, and distanced ones then pass
 * through the layers in distancedAudios. Engine loops take another path: distances are written
 * through the pointer from VehicleAudioDistances, and LateUpdate turns the smallest into a volume.
 * PlayFinalSound stops the loops too, so PlayIngameBackgroundSound has to start them again.
 */
#include "game/battle/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace toyfront {

using engine::AudioClip;
using engine::AudioSource;

AudioManager* AudioManager::instance = nullptr;

namespace {
AudioClip* FirstContaining(const AudioManager::ClipList& list, std::string_view text) {
    for (const auto& clip : list)
        if (clip && clip->name().find(text) != std::string::npos) return clip.get();
    return nullptr;
}
}  // namespace

void AudioManager::Awake() {
    if (!instance) {
        engine::Object::DontDestroyOnLoad(gameObject());
        instance = this;
        BattleLinks::sound = this;
        PlayVehicleEngineSounds();
    } else if (instance != this) {
        // The scene brought its own manager; the one already running keeps its clips and state.
        engine::Object::Destroy(gameObject());
    }
}

void AudioManager::OnDestroy() {
    // A duplicate that Awake destroys also ends up here and must not clear the links of the
    // manager in use.
    if (instance != this) return;
    instance = nullptr;
    if (BattleLinks::sound == this) BattleLinks::sound = nullptr;
}

void AudioManager::LateUpdate() {
    if (instance != this) return;
    for (VehicleEngineAudioSource& loop : vehicleAuidoSources) {
        // Stays 0 when the list is empty, which silences the loop while its source keeps playing.
        float volume = 0.f;
        if (!loop.distances.empty() && loop.maxDistance > 0.f) {
            // Starting from maxDistance keeps the volume from going below 0: with maxDistance 100
            // and maxVolume 0.8, distances 150 and 25 give 0.8 * (1 - 0.25) = 0.6, and 150 alone
            // gives 0.
            tempF = loop.maxDistance;
            for (float d : loop.distances)
                if (d < tempF) tempF = d;  // a NaN never compares less, so it cannot take over
            volume = loop.maxVolume * (1.f - tempF / loop.maxDistance);
        }
        if (loop.audioSource) loop.audioSource->setVolume(volume);
    }
}

void AudioManager::PlayMenuBackgroundSound() {
    if (backgroundClips.empty() || !backgroundClips[0]) {
        engine::Log::Warning("AudioManager: no menu music (backgroundClips[0])");
        return;
    }
    PlayBackgroundSound(backgroundClips[0]->name());
    if (backgroundAudioSource) backgroundAudioSource->setVolume(volumeInMenu);
}

void AudioManager::PlayIngameBackgroundSound() {
    // Comes before the check for battle music, so the engine loops start even when that clip is
    // missing.
    PlayVehicleEngineSounds();
    if (backgroundClips.size() < 2 || !backgroundClips[1]) {
        engine::Log::Warning("AudioManager: no battle music (backgroundClips[1])");
        return;
    }
    PlayBackgroundSound(backgroundClips[1]->name());
    if (backgroundAudioSource) backgroundAudioSource->setVolume(volumeInGame);
}

void AudioManager::PlayBackgroundSound(const std::string& soundName) {
    AudioClip* clip = FirstContaining(backgroundClips, soundName);
    if (!clip || !backgroundAudioSource) return;
    backgroundAudioSource->setClip(clip);
    // Stop first: Play on a paused source would resume it instead of starting over.
    backgroundAudioSource->Stop();
    backgroundAudioSource->Play();
}

void AudioManager::StopBackgroundSound() {
    if (backgroundAudioSource) backgroundAudioSource->Stop();
}

void AudioManager::PlaySound(const std::string& soundName) {
    AudioClip* clip = FirstContaining(clips, soundName);
    if (clip && otherAudioSource) otherAudioSource->PlayOneShot(clip);
}

void AudioManager::PlayTapSound() {
    PlaySound(kTapName);
}
void AudioManager::PlayStartSound() {
    PlaySound(kStartName);
}
void AudioManager::PlaySpawnSound() {
    PlaySound(kSpawnName);
}
void AudioManager::PlayWinSound() {
    PlaySound(kWinName);
}
void AudioManager::PlayLoseSound() {
    PlaySound(kLoseName);
}

void AudioManager::PlayDistancedSound(const std::string& soundName, float distance) {
    PlayDistancedSound(clips, soundName, distance);
}

void AudioManager::PlayDistancedSound(const ClipList& soundClips, const std::string& soundName,
                                      float distance) {
    isFind = false;
    for (const auto& clip : soundClips) {
        if (!clip || clip->name().find(soundName) == std::string::npos) continue;
        for (DistancedAudioSource& layer : distancedAudios) {
            // Layers do not exclude each other: with reaches 10 and 50, a sound at 8 plays on
            // both, one at 30 on the second only. The negated <= also skips the layer for a NaN
            // distance.
            if (!(distance <= layer.distance) || !layer.audioSource) continue;
            layer.audioSource->PlayOneShot(clip.get());
            layer.audioSource->setVolume(layer.volume);
            isFind = true;
        }
        // Ends with the first matching clip that a layer played, so later clips whose names also
        // match stay silent.
        if (isFind) return;
    }
}

void AudioManager::PlayTankExplosionSound(float distance) {
    if (clips.empty() || !clips[0]) return;
    PlayDistancedSound(clips[0]->name(), distance);
}

void AudioManager::PlayPlaneExplosionSound(float distance) {
    PlayDistancedSound(kPlaneExplosionName, distance);
}

void AudioManager::PlayShotSound(float distance, int sound) {
    // The range test has to come first: it keeps a negative class from being cast to a huge index.
    if (sound < 0 || sound >= static_cast<int>(attackSounds.size()) ||
        !attackSounds[static_cast<std::size_t>(sound)]) {
        engine::Log::Warning("AudioManager: no shot sound for weapon sound class ", sound);
        return;
    }
    PlayDistancedSound(attackSounds, attackSounds[static_cast<std::size_t>(sound)]->name(), distance);
}

void AudioManager::PlayFinalSound(bool isWin) {
    // Runs before the jingle is scheduled, not with it, so the stop cannot cut the jingle off.
    StopAllAudioSource();
    Invoke(
        [this, isWin] {
            if (isWin)
                PlayWinSound();
            else
                PlayLoseSound();
        },
        delayBeforeFinalSound);
}

void AudioManager::StopAllAudioSource() {
    for (AudioSource* source : engine::Object::FindObjectsOfType<AudioSource>()) source->Stop();
}

void AudioManager::ClearVehicleAudios() {
    for (VehicleEngineAudioSource& loop : vehicleAuidoSources) loop.distances.clear();
}

// The pointer leads into vehicleAuidoSources, so it is valid only until that vector reallocates;
// ClearVehicleAudios empties the list behind it but leaves the pointer usable.
std::vector<float>* AudioManager::VehicleAudioDistances(int k) {
    if (k < 0 || k >= static_cast<int>(vehicleAuidoSources.size())) return nullptr;
    return &vehicleAuidoSources[static_cast<std::size_t>(k)].distances;
}

void AudioManager::PlayVehicleEngineSounds() {
    for (VehicleEngineAudioSource& loop : vehicleAuidoSources) {
        AudioSource* source = loop.audioSource;
        // Loops already playing are left alone, so Awake and every battle start can both call
        // this; an inactive source waits for a later call.
        if (!source || source->isPlaying() || !source->isActiveAndEnabled()) continue;
        source->Play();
    }
}

}  // namespace toyfront
