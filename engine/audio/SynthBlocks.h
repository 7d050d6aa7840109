#pragma once
// Building blocks for sounds made in code: a seeded noise generator, envelopes, one-pole and
// state-variable filters, a table sine oscillator, buffer helpers (normalize, saturate, mix in
// with wrap-around for seamless loops, fade out), noise and tone layers for shots and blasts, the
// note timbres and drum voices music is made of. A recipe (the game's own sounds) combines them
// into a clip. Everything here works at kSampleRate, mono, and gives the same samples on every
// platform and every call: noise comes from Rng, never from engine::Random.
//
// The per-sample pieces are inline so that a recipe's loops compile to straight arithmetic;
// translation units that run them should be optimised even in Debug builds.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 22050;  // hertz

inline constexpr int kRate = kSampleRate;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr float kNyquistGuard = 0.45f * kRate;  // harmonics above this are left out (no aliasing)

using Buf = std::vector<float>;

// PCG32: small, fast and the same on every platform, unlike <random>'s distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _inc((seed << 1u) | 1u) {
        Next();
        _state += seed ^ 0x853c49e6748fea9bULL;
        Next();
    }
    std::uint32_t Next() {
        const std::uint64_t old = _state;
        _state = old * 6364136223846793005ULL + _inc;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.f / 16777216.f); }
    // White noise in [-1, 1).
    float Noise() { return Unit() * 2.f - 1.f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc;
};

inline int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
inline double Seconds(int sample) {
    return static_cast<double>(sample) / kRate;
}

// Exponential glide from `from` to `to` with time constant tau (seconds).
inline float Glide(double t, float from, float to, float tau) {
    return to + (from - to) * static_cast<float>(std::exp(-t / tau));
}
// Linear attack of `attack` seconds, then exponential decay with time constant tau.
inline float AttackDecay(double t, float attack, float tau) {
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}
// Attack, hold until `release` seconds, then exponential fall with time constant tau.
inline float AttackHoldRelease(double t, float attack, float release, float tau) {
    if (t < attack) return static_cast<float>(t / attack);
    if (t < release) return 1.f;
    return static_cast<float>(std::exp(-(t - release) / tau));
}
inline float NoteHz(int midi) {
    return 440.f * std::pow(2.f, (static_cast<float>(midi) - 69.f) / 12.f);
}

struct Lowpass1 {
    float a = 1.f, z = 0.f;
    explicit Lowpass1(float hz) { Set(hz); }
    void Set(float hz) { a = 1.f - static_cast<float>(std::exp(-kTwoPi * hz / kRate)); }
    float operator()(float x) { return z += a * (x - z); }
};
struct Highpass1 {
    Lowpass1 lp;
    explicit Highpass1(float hz) : lp(hz) {}
    float operator()(float x) { return x - lp(x); }
};

// State-variable filter (trapezoidal form): stays stable while its cutoff sweeps every sample.
struct Svf {
    float ic1 = 0.f, ic2 = 0.f;
    struct Out {
        float low, band, high;
    };
    Out operator()(float x, float hz, float q) {
        hz = std::clamp(hz, 10.f, kNyquistGuard);
        const float g = static_cast<float>(std::tan(kPi * hz / kRate));
        const float k = 1.f / q;
        const float a1 = 1.f / (1.f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        return {v2, v1, x - k * v1 - v2};
    }
};

// One cycle of a sine, read with linear interpolation: music has thousands of harmonics to sum
// and a table is many times cheaper than std::sin, at an error far below 16-bit resolution.
inline constexpr int kSineTableSize = 4096;
inline const std::array<float, kSineTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
        return t;
    }();
    return table;
}

// Phase accumulator, so long notes keep their pitch exactly.
struct Osc {
    double phase = 0;  // in cycles, [0, 1)
    float Sine(float hz) {
        const auto& table = SineTable();
        const double x = phase * kSineTableSize;
        const int i = static_cast<int>(x);
        const float frac = static_cast<float>(x - i);
        const float s = table[i] + (table[i + 1] - table[i]) * frac;
        Advance(hz);
        return s;
    }
    void Advance(float hz) {
        phase += static_cast<double>(hz) / kRate;
        phase -= std::floor(phase);
    }
};

// The largest absolute sample.
float Peak(const Buf& b);
// Scales b so that its peak is `peak`; silence stays silent.
void Normalize(Buf& b, float peak);
Buf Normalized(Buf b);
// Soft saturation for weight on loud transients; expects a signal near ±1.
void Saturate(Buf& b, float drive);
// Adds src × level into dst starting at offset; with wrap, what runs past the end continues at
// the start, which is what makes a loop seamless.
void Add(Buf& dst, const Buf& src, float level, int offset = 0, bool wrap = false);
// Ends a one-off at exactly zero so its last sample cannot click.
void FadeOut(Buf& b, double seconds);

// Runs a stateful filter over a loop twice and keeps the second pass: the filter then enters the
// loop in the state it leaves it, so the seam is as smooth as the rest.
template <class F>
void FilterLoop(Buf& b, F&& filter) {
    for (std::size_t i = 0; i < b.size(); ++i) (void)filter(b[i], i);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = filter(b[i], i);
}

// ---- layers, each returned at peak 1 so a sound's recipe sets their balance directly ----

Buf Crack(int n, Rng& rng, float highpassHz, float tau);
// Noise through a low-pass whose cutoff falls from fromHz to toHz: the bright start and dull end
// of a muzzle blast or a detonation.
Buf Blast(int n, Rng& rng, float fromHz, float toHz, float glideTau, float attack, float tau);
// A sine falling in pitch: the chest thump of a big gun or a detonation.
Buf Thump(int n, float fromHz, float toHz, float glideTau, float tau);
Buf Rumble(int n, Rng& rng, float lowpassHz, float attack, float tau);
// Band-passed noise.
Buf Band(int n, Rng& rng, float hz, float q, float attack, float tau);
// Short band-passed ticks scattered in time, thinning out: debris, crackle.
Buf Grains(int n, Rng& rng, float perSecond, float thinningTau, float from, float to, float hz,
           float grainTau);

// ---- notes for cues, jingles and music ----

enum class Timbre { Pad, Bass, Pluck, Brass, DarkBrass, Bell };

// One note of `seconds` (plus its release), rendered from t = 0.
Buf Note(Timbre timbre, float hz, double seconds);

// Drum voices for music, each at peak 1.
Buf Kick(Rng&);
Buf Snare(Rng& rng);
Buf Hat(Rng& rng, float tau);

// Music notes: midi number, start and length in beats.
struct Step {
    int midi;
    float beat;
    float beats;
};

// Mixes the notes into out at `level`, a beat lasting beatSeconds; with wrap, notes that run past
// the end continue at the start (loops).
void AddNotes(Buf& out, std::span<const Step> steps, Timbre timbre, float level, double beatSeconds,
              bool wrap);

}  // namespace engine::synth
