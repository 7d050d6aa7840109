/*
 * Turns a source's settings into mixer voices and keeps hold of them by id. Play and PlayOneShot
 * fetch the mixer and start voices; every later call looks them up through a weak pointer, so it
 * does nothing once the mixer is gone. Volume, pitch, loop, mute and pause are stored here first
 * and then pushed to the voices. A voice can finish or be taken over without notice, so its state
 * is asked of the mixer each time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer_impl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr float kMaxVolumeScale = 16.f;

bool Sounding(const Mixer& m, VoiceId id) {
    const VoiceState s = m.State(id);
    return s.live && !s.paused;
}
}  // namespace

AudioSource::~AudioSource() {
    Stop();
}

// Only the play calls come here. The cached mixer is kept while it lives; otherwise the current
// runtime's is taken, and without a runtime the result is null.
std::shared_ptr<Mixer> AudioSource::AcquireMixer() {
    if (auto m = _mixer.lock()) return m;
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    auto m = rt->GetSystem<AudioSystem>().mixer();
    _mixer = m;
    return m;
}

void AudioSource::setClip(AudioClip* clip) {
    // Joins the clip's existing shared ownership; wrapping the raw pointer in a new shared_ptr
    // would delete the clip twice.
    _clip = clip ? clip->shared_from_this() : nullptr;
}
void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    _clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // This check has to come before the clamp, because std::clamp hands a NaN straight through.
    if (!std::isfinite(volume)) {
        Log::Warning("AudioSource on '", name(), "': volume ", volume, " is not a number; kept ", _volume);
        return;
    }
    _volume = std::clamp(volume, 0.f, 1.f);
    PushParams();
}

void AudioSource::setPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Warning("AudioSource on '", name(), "': pitch ", pitch, " is not a number; kept ", _pitch);
        return;
    }
    _pitch = std::clamp(pitch, 0.f, kMaxPitch);
    PushParams();
}

void AudioSource::setLoop(bool loop) {
    _loop = loop;
    PushParams();
}

void AudioSource::setMute(bool mute) {
    _mute = mute;
    PushParams();
}

void AudioSource::PushParams() {
    auto m = _mixer.lock();
    if (!m) return;
    const float gain = _mute ? 0.f : _volume;
    if (_main) m->SetParams(_main, {gain, _pitch, _loop, _mainPaused});
    // The scale is kept per one-shot so it survives volume changes: at scale 2, volume 0.5 gives
    // gain 1, and lowering the volume to 0.25 gives 0.5.
    for (const OneShot& s : _oneShots) m->SetParams(s.id, {gain * s.volumeScale, _pitch, false, s.paused});
}

void AudioSource::PruneOneShots() {
    auto m = _mixer.lock();
    if (!m) {
        _oneShots.clear();
        return;
    }
    std::erase_if(_oneShots, [&](const OneShot& s) { return !m->State(s.id).live; });
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", name(),
                     "': cannot play while its object is inactive or it is disabled");
        return;
    }
    auto m = AcquireMixer();
    if (!m) return;
    // A paused voice may have been taken over by another sound; then it is no longer live and Play
    // starts afresh. Resuming also resumes the paused one-shots.
    if (_mainPaused && m->State(_main).live) {
        UnPause();
        return;
    }
    if (!_clip) {
        Log::Warning("AudioSource on '", name(), "': Play without a clip");
        return;
    }
    // Stopping first frees the old voice's slot, so a restart does not push out another sound.
    m->Stop(_main);
    const float gain = _mute ? 0.f : _volume;
    // Seconds become clip frames: 1.5 s of a 22050 Hz clip starts at frame 33075.
    _main = m->Start(_clip, {gain, _pitch, _loop, false},
                     static_cast<double>(_startSeconds) * _clip->frequency());
    _mainClip = _clip;
    _mainPaused = false;
    _startSeconds = 0.f;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '", name(), "': cannot play a one-shot while inactive or disabled");
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource on '", name(), "': PlayOneShot without a clip");
        return;
    }
    if (!std::isfinite(volumeScale)) {
        Log::Warning("AudioSource on '", name(), "': one-shot volume scale ", volumeScale,
                     " is not a number");
        return;
    }
    auto m = AcquireMixer();
    if (!m) return;
    // Forgets finished one-shots, so the list does not keep growing on a source that fires many.
    PruneOneShots();
    volumeScale = std::clamp(volumeScale, 0.f, kMaxVolumeScale);
    const float gain = (_mute ? 0.f : _volume) * volumeScale;
    const VoiceId id = m->Start(clip->shared_from_this(), {gain, _pitch, false, false});
    // The id is null when the mixer had no voice to give; there is then nothing to track.
    if (id) _oneShots.push_back({id, volumeScale, false});
}

void AudioSource::Stop() {
    if (auto m = _mixer.lock()) {
        m->Stop(_main);
        for (const OneShot& s : _oneShots) m->Stop(s.id);
    }
    _main = {};
    _mainClip.reset();
    _mainPaused = false;
    _oneShots.clear();
    // A start time set earlier is dropped too, so the next Play begins at 0.
    _startSeconds = 0.f;
}

void AudioSource::Pause() {
    _mainPaused = true;
    for (OneShot& s : _oneShots) s.paused = true;
    PushParams();
}

void AudioSource::UnPause() {
    _mainPaused = false;
    for (OneShot& s : _oneShots) s.paused = false;
    PushParams();
}

bool AudioSource::isPlaying() const {
    return voiceCount() > 0;
}

int AudioSource::voiceCount() const {
    auto m = _mixer.lock();
    if (!m) return 0;
    int n = Sounding(*m, _main) ? 1 : 0;
    for (const OneShot& s : _oneShots) n += Sounding(*m, s.id) ? 1 : 0;
    return n;
}

float AudioSource::time() const {
    auto m = _mixer.lock();
    if (m && _mainClip) {
        const VoiceState s = m->State(_main);
        // Uses the rate of the clip being played, since _clip may have been changed since: frame
        // 66150 at 44100 Hz is 1.5 s.
        if (s.live) return static_cast<float>(s.position / _mainClip->frequency());
    }
    return _startSeconds;
}

void AudioSource::setTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("AudioSource on '", name(), "': time ", seconds, " is not a number");
        return;
    }
    seconds = std::max(seconds, 0.f);
    auto m = _mixer.lock();
    if (m && _mainClip && m->State(_main).live) {
        m->Seek(_main, static_cast<double>(seconds) * _mainClip->frequency());
        return;
    }
    // Without a clip the length is unknown, so the time is kept as given; Mixer::Start limits it
    // to the clip's end.
    _startSeconds = _clip ? std::min(seconds, _clip->length()) : seconds;
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
