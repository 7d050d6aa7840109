/*
 * Mixes a fixed table of voices into stereo float blocks, with control calls and rendering allowed
 * on different threads. Render copies the audible voices under the lock, mixes the copies without
 * it, then locks again to write back positions and ends, so control calls never wait for the
 * mixing itself. Serials tell it which voices changed meanwhile. Clips freed during a block are
 * parked until that block is over, because the copies still point at their samples; Collect lets
 * them go later.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer_impl.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Above the knee the excess is squeezed by tanh into the room left below 1. With a knee of 0.8, an
// input of 1.2 would give 0.8 + 0.2 × tanh(2), about 0.99.
float SoftLimit(float x) {
    const float a = std::fabs(x);
    if (a <= Mixer::kLimiterKnee) return x;
    // Slope 1 at the knee, so quiet passages are untouched and loud ones bend rather than clip.
    constexpr float room = 1.f - Mixer::kLimiterKnee;
    const float y = Mixer::kLimiterKnee + room * std::tanh((a - Mixer::kLimiterKnee) / room);
    return std::copysign(y, x);
}
}  // namespace

Mixer::Mixer(int outputRate) : _outputRate(outputRate) {
    _parked.reserve(kMaxVoices);
}

// Call with _lock held. The clip reference is handed to the caller's released list, not dropped
// here, so that sample memory is freed after the lock is let go.
void Mixer::FreeLocked(std::size_t i, std::vector<std::shared_ptr<const AudioClip>>& released) {
    _voices[i].active = false;
    _voices[i].data = nullptr;
    if (!_owners[i]) return;
    // A block being mixed may still read these samples, so the reference is parked with the epoch
    // of that block.
    if (_mixing)
        _parked.emplace_back(std::move(_owners[i]), _mixEpoch);
    else
        released.push_back(std::move(_owners[i]));
    _owners[i].reset();
}

VoiceId Mixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startFrame) {
    if (!clip) return {};
    std::vector<std::shared_ptr<const AudioClip>> released;
    VoiceId id;
    bool stole = false;
    {
        std::lock_guard<std::mutex> guard(_lock);
        // kMaxVoices stands for no slot found. Unused slots are tried first, then voices that
        // ended but were not collected yet.
        std::size_t slot = kMaxVoices;
        for (std::size_t i = 0; i < kMaxVoices && slot == kMaxVoices; ++i)
            if (!_voices[i].active) slot = i;
        for (std::size_t i = 0; i < kMaxVoices && slot == kMaxVoices; ++i)
            if (_voices[i].ended) {
                FreeLocked(i, released);
                slot = i;
            }
        // The oldest voice that does not loop gives way, paused ones included. Looping voices are
        // never taken, so a table full of them leaves the new sound without a slot.
        if (slot == kMaxVoices) {
            std::uint64_t oldest = UINT64_MAX;
            for (std::size_t i = 0; i < kMaxVoices; ++i)
                if (!_voices[i].loop && _voices[i].order < oldest) {
                    oldest = _voices[i].order;
                    slot = i;
                }
            if (slot != kMaxVoices) {
                FreeLocked(slot, released);
                ++_stolen;
                stole = true;
            }
        }
        if (slot != kMaxVoices) {
            Voice& v = _voices[slot];
            v = Voice{};
            v.data = clip->data().data();
            v.frames = clip->samples();
            v.channels = clip->channels();
            // Clip frames per output frame at pitch 1: a 22050 Hz clip on a 44100 Hz output gives
            // 0.5, and pitch 2 then steps by 1.
            v.rateRatio = static_cast<double>(clip->frequency()) / _outputRate;
            v.position =
                std::clamp(std::isfinite(startFrame) ? startFrame : 0.0, 0.0, static_cast<double>(v.frames));
            // Both gains start equal, so the attack of a sound is not faded in.
            v.gain = v.appliedGain = params.gain;
            v.pitch = params.pitch;
            v.loop = params.loop;
            v.paused = params.paused;
            v.active = true;
            // Each start gets a new serial, so an id from the slot's former sound can be told
            // apart. Zero is skipped when the counter wraps.
            v.serial = _nextSerial++;
            if (_nextSerial == 0) _nextSerial = 1;
            v.order = _nextOrder++;
            id = {static_cast<std::uint32_t>(slot), v.serial};
        } else if (_warnedFull) {
            return {};
        } else {
            // Only the first dropped sound reaches the warning below; later ones return above
            // without logging.
            _warnedFull = true;
        }
    }
    if (!id) {
        Log::Warning("Audio: all ", kMaxVoices, " voices are looping; '", clip->name(),
                     "' and later sounds are dropped");
        return {};
    }
    if (stole) Log::Debug("Audio: voice table full; the oldest sound gave way to '", clip->name(), "'");
    _owners[id.index] = std::move(clip);
    return id;
}

void Mixer::Stop(VoiceId id) {
    // Declared before the guard so it is destroyed after it: the last reference to a clip may go
    // here, and freeing it should not hold up the audio thread.
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard<std::mutex> guard(_lock);
    if (Matches(id)) FreeLocked(id.index, released);
}

void Mixer::SetParams(VoiceId id, const VoiceParams& params) {
    std::lock_guard<std::mutex> guard(_lock);
    if (!Matches(id)) return;
    Voice& v = _voices[id.index];
    // appliedGain is left alone, so the next block glides from the old gain to this one without a
    // click.
    v.gain = params.gain;
    v.pitch = params.pitch;
    v.loop = params.loop;
    v.paused = params.paused;
}

void Mixer::Seek(VoiceId id, double frame) {
    std::lock_guard<std::mutex> guard(_lock);
    if (!Matches(id) || _voices[id.index].ended) return;
    Voice& v = _voices[id.index];
    v.position = std::clamp(std::isfinite(frame) ? frame : 0.0, 0.0, static_cast<double>(v.frames));
    // Tells a block in progress that its own position is out of date.
    ++v.seekSerial;
}

VoiceState Mixer::State(VoiceId id) const {
    std::lock_guard<std::mutex> guard(_lock);
    // Ended voices report as not live even before Collect frees them, so callers need not wait for
    // the end of the frame.
    if (!Matches(id) || _voices[id.index].ended) return {};
    const Voice& v = _voices[id.index];
    return {true, v.paused, v.position};
}

void Mixer::Collect() {
    std::vector<std::shared_ptr<const AudioClip>> released;
    std::lock_guard<std::mutex> guard(_lock);
    for (std::size_t i = 0; i < kMaxVoices; ++i)
        if (_voices[i].active && _voices[i].ended) FreeLocked(i, released);
    auto done = std::remove_if(_parked.begin(), _parked.end(), [&](auto& p) {
        // An entry stamped with the current epoch may belong to a block still being mixed; once
        // the epoch has moved on, nothing reads its samples.
        if (p.second >= _mixEpoch) return false;
        released.push_back(std::move(p.first));
        return true;
    });
    _parked.erase(done, _parked.end());
}

int Mixer::liveVoiceCount(bool includePaused) const {
    std::lock_guard<std::mutex> guard(_lock);
    int n = 0;
    for (const Voice& v : _voices)
        if (v.active && !v.ended && (includePaused || !v.paused)) ++n;
    return n;
}

void Mixer::setMasterGain(float gain) {
    std::lock_guard<std::mutex> guard(_lock);
    _masterGain = gain;
}

void Mixer::setMasterPaused(bool paused) {
    std::lock_guard<std::mutex> guard(_lock);
    _masterPaused = paused;
}

std::uint64_t Mixer::stolenVoiceCount() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _stolen;
}

// Adds one voice to out and works on Render's private copy, without the lock. step is the number
// of clip frames to advance per output frame.
void Mixer::MixVoice(Voice& v, float* out, int frames, double step) {
    const float* d = v.data;
    const std::size_t n = v.frames;
    const double len = static_cast<double>(n);
    const float g0 = v.appliedGain;
    const float dg = (v.gain - g0) / static_cast<float>(frames);
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= len) {
            if (!v.loop) break;
            // Keeps the overshoot so the loop stays in time: position 100.5 in a 100-frame clip
            // becomes 0.5. It also copes with steps longer than the clip.
            pos = std::fmod(pos, len);
        }
        const std::size_t i0 = static_cast<std::size_t>(pos);
        // Linear interpolation between neighbouring frames: position 10.25 takes 75% of frame 10
        // and 25% of frame 11.
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        // Past the last frame a looping clip continues at its start, a one-off fades to silence.
        const bool hasNext = i1 < n || v.loop;
        if (i1 >= n) i1 = 0;
        // The gain reaches its target on the last frame: going from 0 to 1 over 4 frames gives
        // 0.25, 0.5, 0.75 and 1.
        const float g = g0 + dg * static_cast<float>(i + 1);
        if (v.channels == 1) {
            const float a = d[i0];
            const float b = hasNext ? d[i1] : 0.f;
            const float s = (a + (b - a) * frac) * g;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        } else {
            const float al = d[2 * i0], ar = d[2 * i0 + 1];
            const float bl = hasNext ? d[2 * i1] : 0.f, br = hasNext ? d[2 * i1 + 1] : 0.f;
            out[2 * i] += (al + (bl - al) * frac) * g;
            out[2 * i + 1] += (ar + (br - ar) * frac) * g;
        }
        pos += step;
    }
    // A looping voice may be left past its end here; the next block wraps it.
    if (!v.loop && pos >= len) v.ended = true;
    v.position = pos;
    v.appliedGain = v.gain;
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0 || !out) return;
    // Cleared before the pause check, so a paused listener yields silence.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.f);
    std::size_t count = 0;
    float master = 1.f;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (_masterPaused) return;  // nothing advances while the listener is paused
        master = _masterGain;
        for (std::size_t i = 0; i < kMaxVoices; ++i) {
            const Voice& v = _voices[i];
            if (!v.active || v.ended || v.paused) continue;
            // Copies the voice's state but not its clip reference; _mixing makes FreeLocked park
            // that reference while the copy is in use.
            _work[count] = v;
            _workIndex[count] = static_cast<std::uint32_t>(i);
            ++count;
        }
        _mixing = count > 0;
    }

    for (std::size_t k = 0; k < count; ++k) {
        Voice& w = _work[k];
        MixVoice(w, out, frames, static_cast<double>(w.pitch) * w.rateRatio);
    }

    // A change of master gain glides over one block so it does not click; with nothing audible
    // in the last block there is nothing to click, and the new gain applies from the first sample.
    const float m0 = _lastBlockSilent ? master : _appliedMaster;
    const float dm = (master - m0) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const float g = m0 + dm * static_cast<float>(i + 1);
        out[2 * i] = SoftLimit(out[2 * i] * g);
        out[2 * i + 1] = SoftLimit(out[2 * i + 1] * g);
    }
    _appliedMaster = master;
    _lastBlockSilent = count == 0;

    {
        std::lock_guard<std::mutex> guard(_lock);
        for (std::size_t k = 0; k < count; ++k) {
            const Voice& w = _work[k];
            Voice& v = _voices[_workIndex[k]];
            // The slot may hold another sound by now, whose position must not be overwritten.
            if (!v.active || v.serial != w.serial) continue;  // stopped or restarted meanwhile
            v.appliedGain = w.appliedGain;
            // The gain above was really applied and is kept, but position and end belong to the
            // place before the seek.
            if (v.seekSerial != w.seekSerial) continue;  // seeked meanwhile: the new position wins
            v.position = w.position;
            if (w.ended) v.ended = true;
        }
        _mixing = false;
        // Moving the epoch on lets the next Collect release what was parked during this block.
        ++_mixEpoch;
    }
    _renderedFrames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace engine
