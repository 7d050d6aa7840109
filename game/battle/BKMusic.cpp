/*
 * Plays music from a single AudioSource and short sounds on temporary objects, with both levels
 * written through to the settings store. Sounds and voice lines share CreateTempSound, whose tag
 * lets ClaerVoice find them again. The voice chain runs from PlayVoice to PlayVoiceLine to the
 * NextVoiceAfter coroutine, which calls PlayVoice again once the line's length has passed. It ends
 * when isStopVoice is set or a clip fails to load. Awake fetches the music source, and without one
 * the music calls change only the stored level.
 */
#include "game/battle/BKMusic.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/store/Settings.h"

namespace toyfront {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Settings;

BKMusic* BKMusic::_instance = nullptr;

float BKMusic::MusicValue() {
    musicValue = Settings::GetFloat(kMusicValueKey, 1.f);
    return musicValue;
}

void BKMusic::setMusicValue(float value) {
    // A NaN or infinity stops here, so neither the field nor the store takes it.
    if (!std::isfinite(value)) {
        engine::Log::Warning("BKMusic: music level ", value, " is not a number; kept ", musicValue);
        return;
    }
    musicValue = value;
    Settings::SetFloat(kMusicValueKey, value);
    Settings::Save();
}

float BKMusic::SoundValue() {
    soundValue = Settings::GetFloat(kSoundValueKey, 1.f);
    return soundValue;
}

void BKMusic::setSoundValue(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Warning("BKMusic: sound level ", value, " is not a number; kept ", soundValue);
        return;
    }
    soundValue = value;
    Settings::SetFloat(kSoundValueKey, value);
    Settings::Save();
}

void BKMusic::Awake() {
    _instance = this;
    bkSource = GetComponent<AudioSource>();
    // The argument is read from the store before the call, so a stored 0.3 replaces the field's
    // initial 1 and then becomes the source's volume.
    ChangeMusicValue(MusicValue());
    // Writes the level back, so a first run leaves both keys in the store.
    setSoundValue(SoundValue());
    engine::Object::DontDestroyOnLoad(gameObject());
}

void BKMusic::OnDestroy() {
    // A newer instance may already hold the slot, since Awake takes it unconditionally, so only
    // the current holder clears it.
    if (_instance == this) _instance = nullptr;
}

// Returns a tagged object even for a null clip, in which case it stays silent. The caller has to
// arrange its destruction either way.
GameObject* BKMusic::CreateTempSound(AudioClip* clip) {
    GameObject* obj = GameObject::Create(kTempObjectName);
    obj->setTag(kTempTag);
    auto* source = obj->AddComponent<AudioSource>();
    source->setPlayOnAwake(false);
    // The level is read once per object, so a later change does not reach sounds already playing.
    source->setVolume(SoundValue());
    if (clip) {
        source->setClip(clip);
        source->Play();
    }
    return obj;
}

void BKMusic::PlaySound(const std::string& res) {
    PlaySound(res, 1.f);
}

void BKMusic::PlaySound(const std::string& res, float desTime) {
    if (!std::isfinite(desTime)) {
        engine::Log::Warning("BKMusic: sound '", res, "' given a lifetime of ", desTime, " s; using 1 s");
        desTime = 1.f;
    }
    AudioClip* clip = engine::Resources::Load<AudioClip>(res);
    engine::Object::Destroy(CreateTempSound(clip), desTime);
}

void BKMusic::PlayMusic(const std::string& res) {
    // Comes before the load, so the level becomes 1 even when the clip is missing and the source
    // is left as it was. The setVolume below reads this 1 back.
    setMusicValue(1.f);
    AudioClip* clip = engine::Resources::Load<AudioClip>(res);
    if (!bkSource || !clip) return;
    bkSource->setClip(clip);
    bkSource->setVolume(MusicValue());
    bkSource->Play();
    bkSource->setMute(false);
}

void BKMusic::StopMusic() {
    if (bkSource) {
        bkSource->Stop();
        bkSource->setMute(true);
    }
    setMusicValue(0.f);
}

void BKMusic::OpenSounds() {
    engine::AudioListener::setVolume(1.f);
    setMusicValue(1.f);
}

void BKMusic::StopSounds() {
    engine::AudioListener::setVolume(0.f);
    setMusicValue(0.f);
}

void BKMusic::OpenSound() {
    setSoundValue(1.f);
}

void BKMusic::StopSound() {
    setSoundValue(0.f);
    ClaerVoice();
}

void BKMusic::SetIsOpen(bool isOpen) {
    if (bkSource) bkSource->setMute(!isOpen);
}

void BKMusic::ChangeMusicValue(float value) {
    // Repeats the finite check because the source is set before setMusicValue gets to refuse the
    // value.
    if (bkSource && std::isfinite(value)) bkSource->setVolume(value);
    setMusicValue(value);
}

void BKMusic::ChangeSoundValue(float value) {
    setSoundValue(value);
}

void BKMusic::PlayVoice() {
    if (talkVoiceRes.empty()) {
        engine::Log::Warning("BKMusic: no voice lines to play");
        return;
    }
    if (static_cast<int>(talkVoiceRes.size()) < kVoicePick)
        engine::Log::Warning("BKMusic: ", talkVoiceRes.size(), " voice lines, ", kVoicePick,
                             " expected; picking among those there are");
    // With 9 names the count is 4, so names from index 4 on are not drawn; with 3 names it is 3.
    const int count = std::min(kVoicePick, static_cast<int>(talkVoiceRes.size()));
    const std::string& name = talkVoiceRes[static_cast<std::size_t>(NextVoiceIndex(count))];
    // The empty list tells NextVoiceAfter to continue with talkVoiceRes instead of given clips.
    PlayVoiceLine(engine::Resources::Load<AudioClip>(kVoiceFolder + name), {});
}

void BKMusic::PlayVoice(const ClipList& audioClips) {
    if (audioClips.empty()) {
        engine::Log::Warning("BKMusic: no voice clips to play");
        return;
    }
    const int r = NextVoiceIndex(static_cast<int>(audioClips.size()));
    PlayVoiceLine(audioClips[static_cast<std::size_t>(r)].get(), audioClips);
}

void BKMusic::PlayVoiceLine(AudioClip* clip, const ClipList& audioClips) {
    GameObject* line = CreateTempSound(clip);
    // Once ClaerVoice has set the flag, a later PlayVoice ends here and its new object is removed
    // at once.
    if (isStopVoice || !clip) {
        // Without a clip there is no length to wait for: chaining on would start a line a frame.
        engine::Object::Destroy(line);
        return;
    }
    StartCoroutine(NextVoiceAfter(line, clip->length(), audioClips));
}

// Takes the list by value because the coroutine outlives the call that started it, and a reference
// could dangle across the wait.
engine::Coroutine BKMusic::NextVoiceAfter(engine::Ref<GameObject> line, float seconds, ClipList audioClips) {
    co_await engine::WaitForSeconds(seconds);
    if (audioClips.empty())
        PlayVoice();
    else
        PlayVoice(audioClips);
    engine::Object::Destroy(line.get(), 1.f);
}

void BKMusic::ClaerVoice() {
    // Cancels the pending NextVoiceAfter waits. Their lines can then no longer be destroyed by
    // their own coroutine, so the tag sweep below removes them, along with the PlaySound objects.
    StopAllCoroutines();
    isStopVoice = true;
    for (GameObject* obj : GameObject::FindGameObjectsWithTag(kTempTag)) engine::Object::Destroy(obj);
}

// The state must not be 0, because xorshift maps 0 to 0 and the pick would stay at index 0. A
// nonzero seed cannot reach it.
int BKMusic::NextVoiceIndex(int count) {
    // xorshift32, scaled to [0, count) by a multiply so the same picks come out on every platform.
    _voiceRandom ^= _voiceRandom << 13;
    _voiceRandom ^= _voiceRandom >> 17;
    _voiceRandom ^= _voiceRandom << 5;
    // Keeps the high half of a 64-bit product: with count 4, a state of 0x80000000 gives 2 and
    // 0xFFFFFFFF gives 3.
    return static_cast<int>((static_cast<std::uint64_t>(_voiceRandom) * static_cast<std::uint64_t>(count)) >>
                            32);
}

}  // namespace toyfront
