#pragma once
// Plays clips on an object: one main sound (Play, with loop) and any number of overlapping
// one-shots (PlayOneShot), all following the source's volume, pitch and mute. Mixing is 2D: the
// game scales volume by distance itself, so spatialBlend is stored but not used.
//
// Playback follows the object's life: disabling the source, deactivating its object or destroying
// either stops every sound it plays; enabling it again plays the clip if playOnAwake is set.
// Sources added to a live object wake at once, before a clip can be set, so they need Play().
#include <memory>
#include <vector>

#include "engine/audio/VoiceId.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class Mixer;

class AudioSource : public Behaviour {
public:
    static constexpr float kMaxPitch = 8.f;

    AudioSource() = default;
    ~AudioSource() override;

    // The clip Play uses. Changing it does not change what is already playing.
    AudioClip* clip() const { return _clip.get(); }
    void setClip(AudioClip* clip);
    void setClip(std::shared_ptr<AudioClip> clip);
    // Linear gain in [0, 1]; applies at once to everything the source plays.
    float volume() const { return _volume; }
    void setVolume(float volume);
    // Playback speed in [0, kMaxPitch]: 2 plays twice as fast, an octave up.
    float pitch() const { return _pitch; }
    void setPitch(float pitch);
    // Whether the main sound starts over at its end (one-shots never loop).
    bool loop() const { return _loop; }
    void setLoop(bool loop);
    // Muted sounds keep advancing, silently.
    bool mute() const { return _mute; }
    void setMute(bool mute);
    bool playOnAwake() const { return _playOnAwake; }
    void setPlayOnAwake(bool play) { _playOnAwake = play; }
    // 0 = 2D, 1 = 3D. Stored for the game's sake; the mixer does not pan or attenuate.
    float spatialBlend() const { return _spatialBlend; }
    void setSpatialBlend(float blend) { _spatialBlend = blend; }

    // Starts the clip from the beginning (or from a time set while stopped); a paused source
    // resumes instead. A source that is not active and enabled, or has no clip, logs and stays quiet.
    void Play();
    // Plays clip once on top of whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
    // Stops the main sound and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Something this source started is sounding (not paused, not finished).
    bool isPlaying() const;
    // How many of this source's sounds are sounding now (main sound and one-shots).
    int voiceCount() const;
    // Position of the main sound in seconds of its clip; when it is not playing, where the next
    // Play starts (0 unless set). Pitch 2 makes it advance two seconds per second.
    float time() const;
    // Seeks the main sound; while stopped, sets where the next Play starts.
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Mixer> AcquireMixer();
    void PushParams();
    void PruneOneShots();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    bool _mainPaused = false;
    float _spatialBlend = 0.f;
    float _startSeconds = 0.f;  // where the next Play starts

    std::weak_ptr<Mixer> _mixer;  // the audio system owns it; a source never keeps it alive
    VoiceId _main;
    std::shared_ptr<const AudioClip> _mainClip;  // the clip _main plays, for time()
    struct OneShot {
        VoiceId id;
        float volumeScale;
        bool paused;
    };
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
