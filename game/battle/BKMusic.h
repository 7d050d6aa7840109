#pragma once
// The panel layer's sound player: one music source at a stored music level, short sounds loaded
// by resource path and played on temporary objects at a stored sound level, the global sound
// switch, and an endless chain of random radio chatter. The two levels live in the settings
// store under "GameMusicValue" and "GameSoundValue" (1 when absent); every write saves the store.
//
// Every newly created BKMusic takes over the shared instance; the earlier one is left alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace toyfront {

class BKMusic : public engine::Behaviour {
public:
    using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

    static constexpr const char* kMusicValueKey = "GameMusicValue";
    static constexpr const char* kSoundValueKey = "GameSoundValue";
    static constexpr const char* kTempObjectName = "SoundTempObj";
    static constexpr const char* kTempTag = "TempSounds";
    // Folder of the voice lines named in talkVoiceRes.
    static constexpr const char* kVoiceFolder = "Sounds/";
    // PlayVoice picks among this many leading names of talkVoiceRes.
    static constexpr int kVoicePick = 4;

    static BKMusic* Instance() { return _instance; }

    // The music source: the object's own audio source.
    engine::AudioSource* bkSource = nullptr;
    // Voice clip names below kVoiceFolder; PlayVoice needs at least kVoicePick of them.
    std::vector<std::string> talkVoiceRes;
    // The chatter has been stopped; nothing clears this again in a run.
    bool isStopVoice = false;
    float musicValue = 1.f;
    float soundValue = 1.f;

    // Reading fetches the stored level (1 when absent) and copies it into the field; writing
    // stores it and saves the store. Non-finite values are refused with a log line.
    float MusicValue();
    void setMusicValue(float value);
    float SoundValue();
    void setSoundValue(float value);

    void Awake() override;
    void OnDestroy() override;

    // Plays the clip at resource path res on a temporary object that is destroyed 1 second
    // (desTime seconds) later, cutting off anything longer.
    void PlaySound(const std::string& res);
    void PlaySound(const std::string& res, float desTime);
    // Music at full level: MusicValue becomes 1.
    void PlayMusic(const std::string& res);
    void StopMusic();
    // The settings panel's sound switch: the listener volume, so every sound of the game at once.
    void OpenSounds();
    void StopSounds();
    void OpenSound();
    // Also ends the chatter for the rest of the run.
    void StopSound();
    void SetIsOpen(bool isOpen);
    void ChangeMusicValue(float value);
    void ChangeSoundValue(float value);

    // Plays a random line of the first kVoicePick names of talkVoiceRes and, once it has ended,
    // the next one, until ClaerVoice.
    void PlayVoice();
    // The same chain over the given clips (any of them).
    void PlayVoice(const ClipList& audioClips);
    // Stops the chain and every temporary sound object for good.
    void ClaerVoice();

private:
    static BKMusic* _instance;

    engine::GameObject* CreateTempSound(engine::AudioClip* clip);
    // Plays one line of the chain; audioClips empty means talkVoiceRes.
    void PlayVoiceLine(engine::AudioClip* clip, const ClipList& audioClips);
    engine::Coroutine NextVoiceAfter(engine::Ref<engine::GameObject> line, float seconds,
                                     ClipList audioClips);
    int NextVoiceIndex(int count);

    // The chatter draws from its own generator so that it leaves the battle's seeded stream alone.
    std::uint32_t _voiceRandom = 0x9e3779b9u;
};

}  // namespace toyfront
