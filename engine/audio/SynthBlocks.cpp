#include "engine/audio/SynthBlocks.h"

#include <utility>

namespace engine::synth {

float Peak(const Buf& b) {
    float p = 0.f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}
void Normalize(Buf& b, float peak) {
    const float p = Peak(b);
    if (p <= 0.f) return;
    const float g = peak / p;
    for (float& x : b) x *= g;
}
Buf Normalized(Buf b) {
    Normalize(b, 1.f);
    return b;
}
// Soft saturation for weight on loud transients; expects a signal near ±1.
void Saturate(Buf& b, float drive) {
    const float norm = std::tanh(drive);
    for (float& x : b) x = std::tanh(drive * x) / norm;
}
// Adds src × level into dst starting at offset; with wrap, what runs past the end continues at
// the start, which is what makes a loop seamless.
void Add(Buf& dst, const Buf& src, float level, int offset, bool wrap) {
    const int n = static_cast<int>(dst.size());
    for (int i = 0; i < static_cast<int>(src.size()); ++i) {
        int j = offset + i;
        if (j >= n) {
            if (!wrap) break;
            j %= n;
        }
        dst[static_cast<std::size_t>(j)] += src[static_cast<std::size_t>(i)] * level;
    }
}
// Ends a one-off at exactly zero so its last sample cannot click.
void FadeOut(Buf& b, double seconds) {
    const int n = std::min(static_cast<int>(b.size()), Samples(seconds));
    for (int i = 0; i < n; ++i) b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / n;
}

// ---- layers, each returned at peak 1 so a sound's recipe sets their balance directly ----

Buf Crack(int n, Rng& rng, float highpassHz, float tau) {
    Buf b(static_cast<std::size_t>(n));
    Highpass1 hp1(highpassHz), hp2(highpassHz);
    for (int i = 0; i < n; ++i) b[i] = hp2(hp1(rng.Noise())) * AttackDecay(Seconds(i), 0.0004f, tau);
    return Normalized(std::move(b));
}
// Noise through a low-pass whose cutoff falls from fromHz to toHz: the bright start and dull end
// of a muzzle blast or a detonation.
Buf Blast(int n, Rng& rng, float fromHz, float toHz, float glideTau, float attack, float tau) {
    Buf b(static_cast<std::size_t>(n));
    Svf f;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        b[i] = f(rng.Noise(), Glide(t, fromHz, toHz, glideTau), 0.7f).low * AttackDecay(t, attack, tau);
    }
    return Normalized(std::move(b));
}
// A sine falling in pitch: the chest thump of a big gun or a detonation.
Buf Thump(int n, float fromHz, float toHz, float glideTau, float tau) {
    Buf b(static_cast<std::size_t>(n));
    Osc o;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        b[i] = o.Sine(Glide(t, fromHz, toHz, glideTau)) * AttackDecay(t, 0.0015f, tau);
    }
    return Normalized(std::move(b));
}
Buf Rumble(int n, Rng& rng, float lowpassHz, float attack, float tau) {
    Buf b(static_cast<std::size_t>(n));
    Lowpass1 a(lowpassHz), c(lowpassHz);
    for (int i = 0; i < n; ++i) b[i] = c(a(rng.Noise())) * AttackDecay(Seconds(i), attack, tau);
    return Normalized(std::move(b));
}
// Band-passed noise.
Buf Band(int n, Rng& rng, float hz, float q, float attack, float tau) {
    Buf b(static_cast<std::size_t>(n));
    Svf f;
    for (int i = 0; i < n; ++i) b[i] = f(rng.Noise(), hz, q).band * AttackDecay(Seconds(i), attack, tau);
    return Normalized(std::move(b));
}
// Short band-passed ticks scattered in time, thinning out: debris, crackle.
Buf Grains(int n, Rng& rng, float perSecond, float thinningTau, float from, float to, float hz,
           float grainTau) {
    Buf b(static_cast<std::size_t>(n));
    const int len = Samples(grainTau * 6.f);
    for (int i = Samples(from); i < std::min(n, Samples(to)); ++i) {
        const double t = Seconds(i) - from;
        const float chance = perSecond * static_cast<float>(std::exp(-t / thinningTau)) / kRate;
        if (rng.Unit() >= chance) continue;
        const float amp = rng.Range(0.3f, 1.f);
        Svf f;
        for (int k = 0; k < len && i + k < n; ++k)
            b[i + k] +=
                f(rng.Noise(), hz, 2.f).band * amp * static_cast<float>(std::exp(-Seconds(k) / grainTau));
    }
    return Normalized(std::move(b));
}

// ---- notes for cues, jingles and music ----

// One note of `seconds` (plus its release), rendered from t = 0.
Buf Note(Timbre timbre, float hz, double seconds) {
    double release = 0.08;
    switch (timbre) {
        case Timbre::Pad:
            release = 0.5;
            break;
        case Timbre::Bass:
            release = 0.06;
            break;
        case Timbre::Pluck:
            release = 0.25;
            break;
        case Timbre::Brass:
        case Timbre::DarkBrass:
            release = 0.12;
            break;
        case Timbre::Bell:
            release = 0.5;
            break;
    }
    const int n = Samples(seconds + release * 4.0);  // the tail has fallen below -34 dB by then
    Buf b(static_cast<std::size_t>(n), 0.f);
    std::array<Osc, 10> h{};
    Osc detuned, vib;
    const float releaseStep = static_cast<float>(std::exp(-1.0 / (release * kRate)));
    float gate = 1.f;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        if (t >= seconds) gate *= releaseStep;
        float s = 0.f;
        switch (timbre) {
            case Timbre::Pad: {  // two slightly detuned triangles, slow to swell
                const float env = std::min(1.f, static_cast<float>(t / 0.25)) * gate;
                for (int k = 0; k < 3; ++k) {
                    const float m = static_cast<float>(2 * k + 1);
                    s += h[k].Sine(hz * m) / (m * m) * (k % 2 ? -1.f : 1.f);
                }
                s += 0.8f * detuned.Sine(hz * 1.004f);
                s *= env;
                break;
            }
            case Timbre::Bass: {
                const float env = AttackDecay(t, 0.005f, 0.35f) * gate;
                s = (h[0].Sine(hz) + 0.4f * h[1].Sine(2.f * hz) + 0.15f * h[2].Sine(3.f * hz)) * env;
                break;
            }
            case Timbre::Pluck: {  // upper harmonics die first, like a plucked string
                const float fall = static_cast<float>(std::exp(-3.0 * t));
                float weight = static_cast<float>(std::exp(-4.0 * t));
                for (int k = 0; k < 5; ++k, weight *= fall) {
                    const float m = static_cast<float>(k + 1);
                    if (hz * m >= kNyquistGuard) break;
                    s += h[k].Sine(hz * m) / m * weight;
                }
                s *= std::min(1.f, static_cast<float>(t / 0.002)) * gate;
                break;
            }
            case Timbre::Brass:
            case Timbre::DarkBrass: {  // brightens as it speaks, then settles; vibrato on long notes
                const float dark = timbre == Timbre::DarkBrass ? 0.9f : 0.45f;
                const float bright = dark + 0.6f * static_cast<float>(std::exp(-t / 0.04)) -
                                     0.3f * std::min(1.f, static_cast<float>(t / 0.05));
                const float v = vib.Sine(5.f);
                const float wobble = t > 0.25 ? 0.005f * v : 0.f;
                const float fall = std::exp(-bright);  // each harmonic this much weaker than the one below
                float weight = 1.f;
                for (int k = 0; k < 10 && weight > 0.01f; ++k, weight *= fall) {
                    const float m = static_cast<float>(k + 1);
                    if (hz * m >= kNyquistGuard) break;
                    s += h[k].Sine(hz * m * (1.f + wobble)) / m * weight;
                }
                s *= AttackHoldRelease(t, 0.02f, 1e9f, 1.f) * gate;
                break;
            }
            case Timbre::Bell: {
                s = (h[0].Sine(hz) + 0.5f * h[1].Sine(hz * 2.76f) + 0.25f * h[2].Sine(hz * 5.4f)) *
                    AttackDecay(t, 0.002f, 0.35f) * gate;
                break;
            }
        }
        b[i] = s;
    }
    return b;
}

Buf Kick(Rng&) {
    Buf b(static_cast<std::size_t>(Samples(0.3)));
    Osc o;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = Seconds(i);
        b[i] = o.Sine(Glide(t, 130.f, 45.f, 0.03f)) * AttackDecay(t, 0.001f, 0.12f);
    }
    return Normalized(std::move(b));
}
Buf Snare(Rng& rng) {
    Buf b(static_cast<std::size_t>(Samples(0.25)));
    Svf f;
    Osc o;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const double t = Seconds(i);
        b[i] = f(rng.Noise(), 1800.f, 0.8f).band * AttackDecay(t, 0.001f, 0.06f) +
               0.5f * o.Sine(190.f) * AttackDecay(t, 0.001f, 0.03f);
    }
    return Normalized(std::move(b));
}
Buf Hat(Rng& rng, float tau) {
    Buf b(static_cast<std::size_t>(Samples(tau * 6.f)));
    Highpass1 h1(6000.f), h2(6000.f);
    for (int i = 0; i < static_cast<int>(b.size()); ++i)
        b[i] = h2(h1(rng.Noise())) * AttackDecay(Seconds(i), 0.0005f, tau);
    return Normalized(std::move(b));
}

void AddNotes(Buf& out, std::span<const Step> steps, Timbre timbre, float level, double beatSeconds,
              bool wrap) {
    // Music repeats itself: each distinct note is rendered once.
    std::vector<std::pair<std::pair<int, float>, Buf>> rendered;
    for (const Step& s : steps) {
        const std::pair<int, float> key{s.midi, s.beats};
        auto it =
            std::find_if(rendered.begin(), rendered.end(), [&](const auto& r) { return r.first == key; });
        if (it == rendered.end()) {
            rendered.emplace_back(key, Note(timbre, NoteHz(s.midi), s.beats * beatSeconds));
            it = rendered.end() - 1;
        }
        Add(out, it->second, level, Samples(s.beat * beatSeconds), wrap);
    }
}

}  // namespace engine::synth
