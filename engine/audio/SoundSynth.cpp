/*
 * Builds the game's sound effects, cues and music loops by arithmetic: noise, sine oscillators,
 * filters and envelopes are mixed into float buffers. Make looks the kind up in kInfo, seeds a
 * random generator from it, runs its recipe, scales the result to the listed peak and hands it to
 * AudioClip. Recipes stack layers that come back at peak 1, or notes at their natural level, so
 * levels inside a recipe are only relative. Loops carry note tails and filter states across the
 * seam. Apart from constant tables, sounds share no state. RegisterAll makes the clips and puts
 * them into Resources under the caller's paths.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

constexpr int kRate = SoundSynth::kSampleRate;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kNyquistGuard = 0.45f * kRate;  // harmonics above this are left out (no aliasing)

using Buf = std::vector<float>;

// PCG32: small, fast and the same on every platform, unlike <random>'s distributions.
class Rng {
public:
    // The increment must be odd for the generator to reach its full period, hence the shift and
    // the forced low bit. It is initialised before the body runs, so the first Next() can already
    // use it.
    explicit Rng(std::uint64_t seed) : _inc((seed << 1u) | 1u) {
        Next();
        _state += seed ^ 0x853c49e6748fea9bULL;
        Next();
    }
    std::uint32_t Next() {
        // The result is scrambled from the state before the step; its top five bits choose how far
        // the word is rotated.
        const std::uint64_t old = _state;
        _state = old * 6364136223846793005ULL + _inc;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        // The mask keeps the left shift in range: with rot at 0 it would otherwise be a shift by
        // 32, which is undefined for a 32-bit value.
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

int Samples(double seconds) {
    // Rounds to the nearest sample, so a time that should be whole survives floating-point error:
    // 60/98 s at 22050 samples a second is 13500, where truncation could give 13499.
    return static_cast<int>(std::lround(seconds * kRate));
}
double Seconds(int sample) {
    return static_cast<double>(sample) / kRate;
}

// Exponential glide from `from` to `to` with time constant tau (seconds).
float Glide(double t, float from, float to, float tau) {
    // At t = 0 this is `from`, and after each tau 37% of the remaining gap is left. Gliding from
    // 130 to 45 with tau 0.03 stands near 76 at 0.03 s. tau must not be zero.
    return to + (from - to) * static_cast<float>(std::exp(-t / tau));
}
// Linear attack of `attack` seconds, then exponential decay with time constant tau.
float AttackDecay(double t, float attack, float tau) {
    // A zero attack never reaches this division, so the sound then starts at full level.
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}
// Attack, hold until `release` seconds, then exponential fall with time constant tau.
float AttackHoldRelease(double t, float attack, float release, float tau) {
    // attack should not exceed release: otherwise the hold is skipped and the level jumps down at
    // the end of the attack.
    if (t < attack) return static_cast<float>(t / attack);
    if (t < release) return 1.f;
    return static_cast<float>(std::exp(-(t - release) / tau));
}
float NoteHz(int midi) {
    // Equal temperament around note 69 at 440 Hz: 12 steps up doubles the frequency, so 81 gives
    // 880 and 57 gives 220.
    return 440.f * std::pow(2.f, (static_cast<float>(midi) - 69.f) / 12.f);
}

// One-pole low-pass. Each sample moves the stored output z a fraction a of the way to the input,
// so an instance carries history and must serve a single signal.
struct Lowpass1 {
    float a = 1.f, z = 0.f;
    explicit Lowpass1(float hz) { Set(hz); }
    // Makes the step response decay with the time constant of an analogue filter at hz. At 22050
    // samples a second a 900 Hz cutoff gives a of about 0.23; higher cutoffs approach 1, where the
    // input passes unchanged.
    void Set(float hz) { a = 1.f - static_cast<float>(std::exp(-kTwoPi * hz / kRate)); }
    float operator()(float x) { return z += a * (x - z); }
};
// What the low-pass removes: the two outputs always add up to the input. Chaining two instances
// doubles the slope, as the recipes do for sharper cracks and hisses.
struct Highpass1 {
    Lowpass1 lp;
    explicit Highpass1(float hz) : lp(hz) {}
    float operator()(float x) { return x - lp(x); }
};

// State-variable filter (trapezoidal form): stays stable while its cutoff sweeps every sample.
struct Svf {
    // The two integrator states. They hold all the filter's memory, so a new instance starts from
    // silence.
    float ic1 = 0.f, ic2 = 0.f;
    struct Out {
        float low, band, high;
    };
    Out operator()(float x, float hz, float q) {
        // The tangent below runs to infinity at half the sample rate, so the cutoff is held under
        // it. The lower bound keeps the cutoff positive for whatever sweep a recipe passes in.
        hz = std::clamp(hz, 10.f, kNyquistGuard);
        const float g = static_cast<float>(std::tan(kPi * hz / kRate));
        // Damping is the inverse of q, so q must not be zero. The band output peaks at q times the
        // input: with q at 10 the centre comes out ten times as strong, which is why callers
        // normalise it.
        const float k = 1.f / q;
        const float a1 = 1.f / (1.f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        // The states may change only now, since v1 and v2 both had to be computed from the old
        // ones.
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        return {v2, v1, x - k * v1 - v2};
    }
};

// One cycle of a sine, read with linear interpolation: music has thousands of harmonics to sum
// and a table is many times cheaper than std::sin, at an error far below 16-bit resolution.
constexpr int kSineTableSize = 4096;
// The table has one entry more than the cycle has steps, a repeat of the start. A phase just under
// 1 lands between entries 4095 and 4096, so interpolation needs no wrap test.
const std::array<float, kSineTableSize + 1>& SineTable() {
    // Built on first use; the language guarantees a single initialisation even if several threads
    // arrive together. The returned reference stays valid for the rest of the program.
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
    // Returns the value at the current phase and then steps, so a fresh oscillator starts at zero.
    // A changed hz alters only the size of the step, never the phase, so pitch can sweep without
    // jumps in the wave.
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
        // Taking off the whole cycles keeps the phase below 1, which the table lookup relies on,
        // and keeps its precision from wearing off in long notes.
        phase -= std::floor(phase);
    }
};

// Largest absolute sample; an empty buffer gives 0, which Normalize treats as silence.
float Peak(const Buf& b) {
    float p = 0.f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}
void Normalize(Buf& b, float peak) {
    const float p = Peak(b);
    // A silent or empty buffer has no scale to reach the peak and is left alone rather than
    // divided by zero.
    if (p <= 0.f) return;
    const float g = peak / p;
    for (float& x : b) x *= g;
}
// Takes the buffer by value so that a recipe can move its layer in and get it back without copying
// the samples.
Buf Normalized(Buf b) {
    Normalize(b, 1.f);
    return b;
}
// Soft saturation for weight on loud transients; expects a signal near ±1.
void Saturate(Buf& b, float drive) {
    // Dividing by tanh(drive) keeps ±1 at ±1 while lifting what lies between: with drive 2, a
    // sample of 0.5 becomes about 0.79. drive must not be zero.
    const float norm = std::tanh(drive);
    for (float& x : b) x = std::tanh(drive * x) / norm;
}
// Adds src × level into dst starting at offset; with wrap, what runs past the end continues at
// the start, which is what makes a loop seamless.
void Add(Buf& dst, const Buf& src, float level, int offset = 0, bool wrap = false) {
    // dst never grows. offset must not be negative, and wrapping needs a dst that is not empty.
    const int n = static_cast<int>(dst.size());
    for (int i = 0; i < static_cast<int>(src.size()); ++i) {
        int j = offset + i;
        if (j >= n) {
            if (!wrap) break;
            // The remainder also covers a source longer than the loop, which then folds over
            // itself several times. With 10 samples and an offset of 8, four source samples land
            // on 8, 9, 0 and 1.
            j %= n;
        }
        dst[static_cast<std::size_t>(j)] += src[static_cast<std::size_t>(i)] * level;
    }
}
// Ends a one-off at exactly zero so its last sample cannot click.
void FadeOut(Buf& b, double seconds) {
    // A fade longer than the buffer shrinks to fit it. Counting i back from the last sample, a
    // fade of 4 multiplies by 0, 0.25, 0.5 and 0.75; with n at 0 the loop never divides.
    const int n = std::min(static_cast<int>(b.size()), Samples(seconds));
    for (int i = 0; i < n; ++i) b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / n;
}
// Runs a stateful filter over a loop twice and keeps the second pass: the filter then enters the
// loop in the state it leaves it, so the seam is as smooth as the rest.
template <class F>
void FilterLoop(Buf& b, F&& filter) {
    // This pass must not write: its results only warm up the filter, and the second pass needs the
    // unfiltered input again.
    for (std::size_t i = 0; i < b.size(); ++i) (void)filter(b[i], i);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = filter(b[i], i);
}

// ---- layers, each returned at peak 1 so a sound's recipe sets their balance directly ----

Buf Crack(int n, Rng& rng, float highpassHz, float tau) {
    // Two high-passes in series leave only the sharp top of the noise. The very short attack keeps
    // the start from being a bare step.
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
        // The sweeping cutoff and the loudness envelope have separate time constants, so a blast
        // can turn dull before it fades.
        b[i] = f(rng.Noise(), Glide(t, fromHz, toHz, glideTau), 0.7f).low * AttackDecay(t, attack, tau);
    }
    return Normalized(std::move(b));
}
// A sine falling in pitch: the chest thump of a big gun or a detonation.
Buf Thump(int n, float fromHz, float toHz, float glideTau, float tau) {
    // Draws no random numbers, so the same arguments always give the same thump and the noise of
    // later layers does not shift.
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
    // Two low-passes strip most of the energy from white noise, so the level is set only by the
    // normalising at the end.
    Lowpass1 a(lowpassHz), c(lowpassHz);
    for (int i = 0; i < n; ++i) b[i] = c(a(rng.Noise())) * AttackDecay(Seconds(i), attack, tau);
    return Normalized(std::move(b));
}
// Band-passed noise.
Buf Band(int n, Rng& rng, float hz, float q, float attack, float tau) {
    Buf b(static_cast<std::size_t>(n));
    Svf f;
    // A higher q narrows the band towards a pitched ring and raises its level; normalising takes
    // the level difference out again.
    for (int i = 0; i < n; ++i) b[i] = f(rng.Noise(), hz, q).band * AttackDecay(Seconds(i), attack, tau);
    return Normalized(std::move(b));
}
// Short band-passed ticks scattered in time, thinning out: debris, crackle.
Buf Grains(int n, Rng& rng, float perSecond, float thinningTau, float from, float to, float hz,
           float grainTau) {
    Buf b(static_cast<std::size_t>(n));
    // After six time constants a tick has fallen to about 0.25% of its start, so cutting it there
    // leaves no audible edge.
    const int len = Samples(grainTau * 6.f);
    for (int i = Samples(from); i < std::min(n, Samples(to)); ++i) {
        const double t = Seconds(i) - from;
        // The hoped-for rate becomes a probability per sample. At 60 per second and 22050 samples
        // a second it starts at about 0.0027; with a thinning time of 0.5 s, the debris in
        // GroundExplosion comes to some 29 ticks on average.
        const float chance = perSecond * static_cast<float>(std::exp(-t / thinningTau)) / kRate;
        if (rng.Unit() >= chance) continue;
        const float amp = rng.Range(0.3f, 1.f);
        // Each tick gets a fresh filter, so none rings on from the one before. Ticks may overlap
        // and are summed, and one that starts just before `to` runs on past it.
        Svf f;
        for (int k = 0; k < len && i + k < n; ++k)
            b[i + k] +=
                f(rng.Noise(), hz, 2.f).band * amp * static_cast<float>(std::exp(-Seconds(k) / grainTau));
    }
    return Normalized(std::move(b));
}

// ---- weapon shots ----

struct ShotRecipe {
    // Each layer has a level, its frequencies in Hz and a decay time in seconds. The recipes below
    // are filled in by position, so a field added or moved here silently shifts their numbers.
    float seconds;
    float crack, crackHz, crackTau;
    float blast, blastFromHz, blastToHz, blastTau;
    float thump, thumpFromHz, thumpToHz, thumpTau;
    float rumble, rumbleHz, rumbleTau;
    // How hard the finished mix is pushed into Saturate; larger values flatten the peaks and bring
    // up the tail.
    float drive;
};

// The cutoff and pitch glides use a fraction of their layer's decay time, so a layer drops in tone
// sooner than in level. For kRifle the blast fades over 0.06 s while its cutoff falls from 5000 to
// 900 Hz over 0.03 s. The order of the layers decides which random numbers each one gets.
Buf Shot(const ShotRecipe& r, Rng& rng) {
    const int n = Samples(r.seconds);
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Crack(n, rng, r.crackHz, r.crackTau), r.crack);
    Add(out, Blast(n, rng, r.blastFromHz, r.blastToHz, r.blastTau * 0.5f, 0.0008f, r.blastTau), r.blast);
    Add(out, Thump(n, r.thumpFromHz, r.thumpToHz, r.thumpTau * 0.6f, r.thumpTau), r.thump);
    Add(out, Rumble(n, rng, r.rumbleHz, 0.006f, r.rumbleTau), r.rumble);
    // The sum of the layers can be well above 1, and Saturate bends by absolute level, so the mix
    // must be brought to peak 1 first. The result then has peak 1 as well.
    Normalize(out, 1.f);
    Saturate(out, r.drive);
    return out;
}

// A burst of quick shots, each a little different in level and noise.
Buf Burst(const ShotRecipe& r, int count, float spacing, float seconds, Rng& rng) {
    // Shots longer than the spacing overlap and add up, so the result can exceed 1; a shot that
    // would pass the end of the buffer is cut. The length should cover the last start plus one
    // shot: the plane gun's sixth round starts at 0.30 s and ends at 0.52 s, within its 0.55 s.
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.f);
    for (int k = 0; k < count; ++k) Add(out, Shot(r, rng), rng.Range(0.8f, 1.f), Samples(k * spacing));
    return out;
}

constexpr ShotRecipe kRifle{0.6f, 0.9f,  2500.f, 0.010f, 0.8f, 5000.f, 900.f, 0.06f,
                            0.5f, 170.f, 70.f,   0.05f,  0.3f, 500.f,  0.20f, 2.0f};
constexpr ShotRecipe kMachineGun{0.3f,  0.9f,  3000.f, 0.007f, 0.7f, 6000.f, 1200.f, 0.035f,
                                 0.45f, 200.f, 90.f,   0.03f,  0.2f, 700.f,  0.09f,  2.5f};
constexpr ShotRecipe kPistol{0.35f, 1.f,   3500.f, 0.005f, 0.6f,  7000.f, 1500.f, 0.03f,
                             0.3f,  260.f, 120.f,  0.02f,  0.15f, 900.f,  0.10f,  1.6f};
constexpr ShotRecipe kShotgun{0.8f, 0.7f,  1800.f, 0.014f, 1.f,  4000.f, 600.f, 0.10f,
                              0.7f, 120.f, 50.f,   0.07f,  0.4f, 400.f,  0.28f, 3.0f};
constexpr ShotRecipe kTankCannon{1.6f, 0.6f, 1500.f, 0.020f, 1.f,  3000.f, 250.f, 0.16f,
                                 1.f,  90.f, 35.f,   0.20f,  0.6f, 250.f,  0.55f, 3.0f};
constexpr ShotRecipe kArtillery{2.2f, 0.5f, 1200.f, 0.030f, 1.f,  2500.f, 180.f, 0.25f,
                                1.f,  70.f, 28.f,   0.30f,  0.7f, 200.f,  0.80f, 3.5f};
constexpr ShotRecipe kPlaneGunRound{0.22f, 1.f,   3200.f, 0.006f, 0.6f,  6500.f, 1400.f, 0.03f,
                                    0.35f, 220.f, 100.f,  0.02f,  0.15f, 800.f,  0.06f,  2.2f};
constexpr ShotRecipe kMinigunRound{0.12f, 1.f,   3500.f, 0.004f, 0.6f, 7000.f, 1600.f, 0.018f,
                                   0.3f,  240.f, 120.f,  0.012f, 0.1f, 900.f,  0.04f,  2.0f};

Buf ArtilleryShot(Rng& rng) {
    Buf b = Shot(kArtillery, rng);
    // A distant echo off the hills, duller than the shot.
    Buf echo = b;
    // Filters a copy, because adding b to itself at an offset would read samples that already
    // contain the echo. The buffer keeps its length, so the last 0.28 s of the echo are dropped.
    Lowpass1 lp(900.f);
    for (float& x : echo) x = lp(x);
    Add(b, echo, 0.3f, Samples(0.28));
    return b;
}

Buf MinigunShot(Rng& rng) {
    const float seconds = 0.7f;
    // The 18th round starts at 17 × 0.028 = 0.476 s, just before the whine is released at 0.5 s.
    // With rounds 0.12 s long, up to five sound at once.
    Buf b = Burst(kMinigunRound, 18, 0.028f, seconds, rng);
    // The barrels' spin whine under the burr, fading with them.
    Buf whine(b.size());
    Osc a, c;
    for (std::size_t i = 0; i < whine.size(); ++i) {
        const double t = Seconds(static_cast<int>(i));
        // The second tone keeps exactly an octave above the first, since both of its ends are
        // doubled and the glide time is the same.
        whine[i] = (a.Sine(Glide(t, 700.f, 950.f, 0.1f)) + 0.4f * c.Sine(Glide(t, 1400.f, 1900.f, 0.1f))) *
                   AttackHoldRelease(t, 0.03f, 0.5f, 0.06f);
    }
    // The overlapping rounds have no fixed level, so the whine is set relative to their actual
    // peak.
    Add(b, Normalized(std::move(whine)), 0.06f * Peak(b));
    return b;
}

Buf GrenadeLauncherShot(Rng& rng) {
    const int n = Samples(0.45);
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Thump(n, 240.f, 85.f, 0.025f, 0.07f), 1.f);
    Add(out, Blast(n, rng, 1500.f, 400.f, 0.02f, 0.001f, 0.04f), 0.5f);
    Add(out, Crack(n, rng, 2000.f, 0.004f), 0.25f);
    Add(out, Band(n, rng, 420.f, 5.f, 0.002f, 0.06f), 0.4f);  // the hollow of the tube
    Normalize(out, 1.f);
    Saturate(out, 1.5f);
    return out;
}

Buf FlamethrowerShot(Rng& rng) {
    const int n = Samples(1.1);
    Buf hiss(static_cast<std::size_t>(n)), roar(static_cast<std::size_t>(n));
    Svf band;
    Lowpass1 wobble(3.f), r1(250.f), r2(250.f);
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        const float env = AttackHoldRelease(t, 0.08f, 0.75f, 0.12f);
        // A 3 Hz low-pass leaves noise only a tiny swing, so it is amplified 25 times and then
        // clamped. The clamp bounds the band's centre to between 600 and 1600 Hz.
        const float drift = std::clamp(wobble(rng.Noise()) * 25.f, -1.f, 1.f);  // slow flutter of the jet
        hiss[i] = band(rng.Noise(), 1100.f + 500.f * drift, 0.8f).band * env;
        roar[i] = r2(r1(rng.Noise())) * env;
    }
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(hiss)), 1.f);
    Add(out, Normalized(std::move(roar)), 0.7f);
    Add(out, Grains(n, rng, 40.f, 10.f, 0.1f, 0.85f, 3000.f, 0.002f), 0.35f);
    Add(out, Thump(n, 90.f, 50.f, 0.05f, 0.08f), 0.5f);  // the whump of ignition
    Normalize(out, 1.f);
    Saturate(out, 1.3f);
    return out;
}

Buf RocketShot(Rng& rng) {
    const int n = Samples(1.3);
    Buf whoosh(static_cast<std::size_t>(n)), hiss(static_cast<std::size_t>(n));
    Svf band;
    Highpass1 h1(4000.f), h2(4000.f);
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // Up as the motor lights, then down as the rocket goes away.
        const float hz = t < 0.3 ? 350.f * std::pow(2600.f / 350.f, static_cast<float>(t / 0.3))
                                 : Glide(t - 0.3, 2600.f, 700.f, 0.35f);
        // The release begins at 0.25 s, shortly before the pitch tops out at 0.3 s, so the sound
        // is already fading as it falls.
        const float env = AttackHoldRelease(t, 0.04f, 0.25f, 0.4f);
        whoosh[i] = band(rng.Noise(), hz, 1.2f).band * env;
        hiss[i] = h2(h1(rng.Noise())) * env;
    }
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(whoosh)), 1.f);
    Add(out, Normalized(std::move(hiss)), 0.3f);
    Add(out, Crack(n, rng, 2000.f, 0.008f), 0.6f);
    Add(out, Thump(n, 160.f, 60.f, 0.03f, 0.05f), 0.6f);
    Add(out, Rumble(n, rng, 150.f, 0.02f, 0.5f), 0.5f);
    Normalize(out, 1.f);
    Saturate(out, 1.5f);
    return out;
}

// The falling whistle of a dropped bomb; the blast is GroundExplosion.
Buf BombDrop(Rng& rng) {
    const int n = Samples(1.4);
    Buf tone(static_cast<std::size_t>(n)), breath(static_cast<std::size_t>(n));
    Osc o, o2, vib;
    Svf band;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // Stops at 1 after 1.3 s, so the pitch holds at 450 Hz for the last 0.1 s, the stretch
        // that FadeOut covers.
        const float fall = static_cast<float>(std::min(t / 1.3, 1.0));
        // A power of the ratio makes the fall even to the ear: halfway through, the pitch is about
        // 849 Hz, not the midpoint 1025. The vibrato moves it by 0.8% either way.
        const float hz = 1600.f * std::pow(450.f / 1600.f, fall) * (1.f + 0.008f * vib.Sine(5.5f));
        const float env =
            (0.35f + 0.65f * std::pow(fall, 0.7f)) * std::min(1.f, static_cast<float>(t / 0.05));
        tone[i] = (o.Sine(hz) + 0.15f * o2.Sine(2.f * hz)) * env;
        breath[i] = band(rng.Noise(), hz, 10.f).band * env;
    }
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(tone)), 1.f);
    Add(out, Normalized(std::move(breath)), 0.25f);
    // The envelope grows to its loudest at the end, as if the bomb came nearer, so without this
    // fade the sound would break off at full level.
    FadeOut(out, 0.1);
    return out;
}

// ---- explosions ----

Buf GroundExplosion(Rng& rng) {
    const int n = Samples(2.4);
    Buf out(static_cast<std::size_t>(n), 0.f);
    // The layers are staggered in length: the crack is gone in hundredths of a second, the blast
    // and thump fade over about half a second, and the rumble carries the tail.
    Add(out, Crack(n, rng, 1000.f, 0.015f), 0.7f);
    Add(out, Blast(n, rng, 4500.f, 140.f, 0.22f, 0.003f, 0.5f), 1.f);
    Add(out, Thump(n, 65.f, 28.f, 0.15f, 0.4f), 1.f);
    Add(out, Rumble(n, rng, 120.f, 0.02f, 0.9f), 0.5f);
    Add(out, Grains(n, rng, 60.f, 0.5f, 0.08f, 1.6f, 2500.f, 0.003f), 0.25f);  // falling debris
    Normalize(out, 1.f);
    Saturate(out, 3.5f);
    return out;
}

Buf AirExplosion(Rng& rng) {
    const int n = Samples(1.8);
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Crack(n, rng, 1800.f, 0.01f), 1.f);
    Add(out, Blast(n, rng, 7000.f, 450.f, 0.12f, 0.002f, 0.28f), 0.9f);
    Add(out, Thump(n, 110.f, 50.f, 0.06f, 0.12f), 0.45f);
    Add(out, Band(n, rng, 700.f, 0.7f, 0.03f, 0.6f), 0.35f);  // the airy tail of a burst aloft
    // The copy is taken before anything is added back, so there is one echo and not a chain of
    // them.
    Buf echo = out;
    Lowpass1 lp(1200.f);
    for (float& x : echo) x = lp(x);
    Add(out, echo, 0.3f, Samples(0.32));
    Normalize(out, 1.f);
    Saturate(out, 2.5f);
    return out;
}

// ---- engine loops: one second, every periodic part a whole number of cycles per loop ----

Buf TankEngineLoop(Rng& rng) {
    const int n = kRate;            // 1 s
    // A fractional rate would break the seam: 36.5 Hz would end the second halfway through a
    // cycle. The same holds for the sway at 2 Hz.
    constexpr float firing = 36.f;  // Hz, whole cycles per loop
    Buf pulses(static_cast<std::size_t>(n)), rumble(static_cast<std::size_t>(n));
    Osc sub, sub2, wob;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // Position within the current firing cycle, from 0 to 1; both decays below restart with
        // it.
        const double p = firing * t - std::floor(firing * t);
        const float sway = 1.f + 0.12f * wob.Sine(2.f);
        // The average of exp(-7p) over a cycle is about 0.143, so taking off 0.14 nearly centres
        // the pulses on zero.
        pulses[i] = (static_cast<float>(std::exp(-p * 7.0)) - 0.14f) * sway;
        // The noise is twice as strong just after a firing as it would be if fully decayed, which
        // ties the rumble to the pulses.
        rumble[i] = rng.Noise() * (0.5f + 0.5f * static_cast<float>(std::exp(-p * 4.0)));
        pulses[i] += 0.5f * sub.Sine(firing) + 0.25f * sub2.Sine(2.f * firing);
    }
    // Each chain needs its own filters, since their states follow one signal through both passes.
    Lowpass1 a(400.f), b(400.f), c(180.f), d(180.f);
    FilterLoop(pulses, [&](float x, std::size_t) { return b(a(x)); });
    FilterLoop(rumble, [&](float x, std::size_t) { return d(c(x)); });
    // Track links clanking, nine a second, each a little different.
    Buf clank(static_cast<std::size_t>(n), 0.f);
    for (int k = 0; k < 9; ++k) {
        // The shift can carry the first tick to a negative position; adding n before the remainder
        // below brings it round to the end of the loop, where its tail wraps over the seam.
        const int at = k * n / 9 + static_cast<int>(rng.Range(-300.f, 300.f));
        const float amp = rng.Range(0.5f, 1.f);
        Buf tick(static_cast<std::size_t>(Samples(0.03)));
        Svf f;
        for (int j = 0; j < static_cast<int>(tick.size()); ++j)
            tick[j] =
                f(rng.Noise(), 1500.f, 3.f).band * amp * static_cast<float>(std::exp(-Seconds(j) / 0.004));
        Add(clank, tick, 1.f, (at + n) % n, true);
    }
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(pulses)), 1.f);
    Add(out, Normalized(std::move(rumble)), 0.5f);
    Add(out, Normalized(std::move(clank)), 0.18f);
    return out;
}

Buf PlaneEngineLoop(Rng& rng) {
    const int n = kRate;  // 1 s
    // Two propellers a little apart in speed beat twice a second: the drone of a prop plane.
    Buf drone(static_cast<std::size_t>(n), 0.f), wind(static_cast<std::size_t>(n));
    // Each propeller has its own ten oscillators. Every harmonic is a whole number of Hz, so all
    // of them close after one second; the two sets also drift apart and meet again within that
    // time.
    for (float base : {64.f, 66.f}) {
        std::array<Osc, 10> h{};
        for (int i = 0; i < n; ++i) {
            float s = 0.f;
            for (int k = 0; k < 10; ++k) {
                const float hz = base * static_cast<float>(k + 1);
                if (hz < kNyquistGuard) s += h[k].Sine(hz) / static_cast<float>(k + 1);
            }
            drone[i] += s;
        }
    }
    Osc trem;
    // Four whole swings per loop, so the tremolo joins up at the seam too.
    for (int i = 0; i < n; ++i) drone[i] *= 1.f + 0.08f * trem.Sine(4.f);
    for (int i = 0; i < n; ++i) wind[i] = rng.Noise();
    Lowpass1 a(1500.f), b(1500.f);
    FilterLoop(drone, [&](float x, std::size_t) { return b(a(x)); });
    Svf band;
    // White noise has no seam of its own, as neighbouring samples are unrelated; only the filter's
    // memory has to be carried round.
    FilterLoop(wind, [&](float x, std::size_t) { return band(x, 900.f, 0.5f).band; });
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(drone)), 1.f);
    Add(out, Normalized(std::move(wind)), 0.25f);
    return out;
}

// ---- notes for cues, jingles and music ----

enum class Timbre { Pad, Bass, Pluck, Brass, DarkBrass, Bell };

// One note of `seconds` (plus its release), rendered from t = 0.
Buf Note(Timbre timbre, float hz, double seconds) {
    // The time constant of the fade after the note is let go. The tail makes the buffer longer
    // than the note: a Pad held for 1 s comes back as 3 s, so callers need room for it or must
    // wrap it.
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
    // Multiplying by this each sample cuts the gate by a factor e per `release` seconds without an
    // exponential per sample.
    const float releaseStep = static_cast<float>(std::exp(-1.0 / (release * kRate)));
    float gate = 1.f;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // The gate falls from full regardless of the timbre, so each envelope below describes only
        // the held part of the note.
        if (t >= seconds) gate *= releaseStep;
        float s = 0.f;
        switch (timbre) {
            case Timbre::Pad: {  // two slightly detuned triangles, slow to swell
                // A note shorter than 0.25 s is released before the swell reaches full level.
                const float env = std::min(1.f, static_cast<float>(t / 0.25)) * gate;
                for (int k = 0; k < 3; ++k) {
                    // Odd harmonics at 1/m² with alternating signs are the first terms of a
                    // triangle wave: 1, -1/9, 1/25.
                    const float m = static_cast<float>(2 * k + 1);
                    s += h[k].Sine(hz * m) / (m * m) * (k % 2 ? -1.f : 1.f);
                }
                // The 0.4% offset makes this tone beat slowly against the fundamental, about once
                // a second at middle C.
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
                // Harmonic k ends up weighted by exp(-(4 + 3k)t). After 0.1 s the fundamental is
                // still at 0.67 while the fifth harmonic is down to about 0.20.
                float weight = static_cast<float>(std::exp(-4.0 * t));
                for (int k = 0; k < 5; ++k, weight *= fall) {
                    const float m = static_cast<float>(k + 1);
                    // hz does not change within a note, so the same harmonics are left out on
                    // every sample and none drops in or out.
                    if (hz * m >= kNyquistGuard) break;
                    s += h[k].Sine(hz * m) / m * weight;
                }
                s *= std::min(1.f, static_cast<float>(t / 0.002)) * gate;
                break;
            }
            case Timbre::Brass:
            case Timbre::DarkBrass: {  // brightens as it speaks, then settles; vibrato on long notes
                const float dark = timbre == Timbre::DarkBrass ? 0.9f : 0.45f;
                // This is a decay exponent, so a lower value sounds brighter. Plain brass goes
                // from 1.05 at the start to 0.15, which raises the ratio between harmonics from
                // 0.35 to 0.86; dark brass ends at 0.6, a ratio of 0.55.
                const float bright = dark + 0.6f * static_cast<float>(std::exp(-t / 0.04)) -
                                     0.3f * std::min(1.f, static_cast<float>(t / 0.05));
                const float v = vib.Sine(5.f);
                const float wobble = t > 0.25 ? 0.005f * v : 0.f;
                const float fall = std::exp(-bright);  // each harmonic this much weaker than the one below
                float weight = 1.f;
                // Harmonics under 1% are not worth computing: at the start of a brass note only
                // five pass. As the tone brightens more join in, each at a weight close to that
                // limit.
                for (int k = 0; k < 10 && weight > 0.01f; ++k, weight *= fall) {
                    const float m = static_cast<float>(k + 1);
                    // The guard sits at 0.45 of the sample rate, which leaves room below one half
                    // for the 0.5% vibrato added after this test.
                    if (hz * m >= kNyquistGuard) break;
                    s += h[k].Sine(hz * m * (1.f + wobble)) / m * weight;
                }
                // The release time is out of reach on purpose: the envelope supplies only the 20
                // ms attack and the gate does the closing.
                s *= AttackHoldRelease(t, 0.02f, 1e9f, 1.f) * gate;
                break;
            }
            case Timbre::Bell: {
                // The upper partials are not whole multiples of the fundamental, which gives the
                // metallic ring. The decay runs from the start, so a longer note does not hold its
                // level.
                s = (h[0].Sine(hz) + 0.5f * h[1].Sine(hz * 2.76f) + 0.25f * h[2].Sine(hz * 5.4f)) *
                    AttackDecay(t, 0.002f, 0.35f) * gate;
                break;
            }
        }
        b[i] = s;
    }
    return b;
}

// Uses no randomness, so all kicks are identical.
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
        // The noise outlasts the 190 Hz body, which decays twice as fast and gives only the knock
        // at the start.
        b[i] = f(rng.Noise(), 1800.f, 0.8f).band * AttackDecay(t, 0.001f, 0.06f) +
               0.5f * o.Sine(190.f) * AttackDecay(t, 0.001f, 0.03f);
    }
    return Normalized(std::move(b));
}
Buf Hat(Rng& rng, float tau) {
    // Six time constants, as for the grains: the closing 0.25% can be cut off unheard.
    Buf b(static_cast<std::size_t>(Samples(tau * 6.f)));
    Highpass1 h1(6000.f), h2(6000.f);
    for (int i = 0; i < static_cast<int>(b.size()); ++i)
        b[i] = h2(h1(rng.Noise())) * AttackDecay(Seconds(i), 0.0005f, tau);
    return Normalized(std::move(b));
}

// Music notes: midi number, start and length in beats.
struct Step {
    int midi;
    // Counted from the start of the piece and not from the note before, so rounding to samples
    // never adds up along a melody.
    float beat;
    float beats;
};

void AddNotes(Buf& out, std::span<const Step> steps, Timbre timbre, float level, double beatSeconds,
              bool wrap) {
    // Music repeats itself: each distinct note is rendered once.
    std::vector<std::pair<std::pair<int, float>, Buf>> rendered;
    // The key leaves out the timbre because one call uses a single one. Lengths compare exactly,
    // which works as equal notes are written with the same literal. In the battle loop the 60 stab
    // notes need just 8 renderings.
    for (const Step& s : steps) {
        const std::pair<int, float> key{s.midi, s.beats};
        auto it =
            std::find_if(rendered.begin(), rendered.end(), [&](const auto& r) { return r.first == key; });
        if (it == rendered.end()) {
            rendered.emplace_back(key, Note(timbre, NoteHz(s.midi), s.beats * beatSeconds));
            // Adding an element may move the vector's storage, so the iterator is taken afresh.
            it = rendered.end() - 1;
        }
        // With wrap, a tail that passes the end sounds over the opening. Without it the tail is
        // cut, so a jingle's buffer has to leave room and fade out.
        Add(out, it->second, level, Samples(s.beat * beatSeconds), wrap);
    }
}

// MIDI numbers of the notes used below.
enum : int {
    E2 = 40,
    F2 = 41,
    G2 = 43,
    A2 = 45,
    C3 = 48,
    D3 = 50,
    E3 = 52,
    F3 = 53,
    G3 = 55,
    Gs3 = 56,
    A3 = 57,
    B3 = 59,
    C4 = 60,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    Fs4 = 66,
    G4 = 67,
    Gs4 = 68,
    A4 = 69,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    C6 = 84,
    C7 = 96,
};

Buf UiTap(Rng& rng) {
    const int n = Samples(0.07);
    Buf b(static_cast<std::size_t>(n));
    Osc hi, lo;
    Highpass1 hp(3000.f);
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // Three layers that die at different speeds: the noise tick within a few milliseconds,
        // then the 1800 Hz tone, then the softer octave below.
        b[i] = hi.Sine(1800.f) * AttackDecay(t, 0.0005f, 0.012f) +
               0.3f * lo.Sine(900.f) * AttackDecay(t, 0.0005f, 0.02f) +
               0.3f * hp(rng.Noise()) * AttackDecay(t, 0.0002f, 0.002f);
    }
    FadeOut(b, 0.01);
    return b;
}

Buf UiButton(Rng&) {
    const int n = Samples(0.17);
    Buf b(static_cast<std::size_t>(n));
    Osc o, o3;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // "bip-bop": a short tone then a fifth above, each sliding up a touch.
        const bool second = t >= 0.06;
        // Time since the current tone began. The envelope and slide start over with it, while the
        // oscillators keep their phase.
        const double local = second ? t - 0.06 : t;
        const float hz =
            (second ? 1320.f : 880.f) * (1.f + 0.03f * static_cast<float>(std::min(local / 0.02, 1.0)));
        const float env = AttackDecay(local, 0.003f, second ? 0.04f : 0.025f);
        b[i] = (o.Sine(hz) + 0.25f * o3.Sine(3.f * hz)) * env;
    }
    FadeOut(b, 0.01);
    return b;
}

Buf GameStart(Rng& rng) {
    const double beat = 0.08;
    const std::array<Step, 4> rise{{{C5, 0, 1.5f}, {E5, 1, 1.5f}, {G5, 2, 1.5f}, {C6, 3, 5.5f}}};
    Buf out(static_cast<std::size_t>(Samples(0.95)), 0.f);
    // The last note is let go at 8.5 × 0.08 = 0.68 s and its release runs past the 0.95 s buffer,
    // so the fade at the end closes it.
    AddNotes(out, rise, Timbre::Brass, 1.f, beat, false);
    Add(out, Note(Timbre::Bell, NoteHz(C7), 0.3), 0.25f, Samples(3 * beat));  // shimmer on top
    const int n = static_cast<int>(out.size());
    Buf swell(out.size());
    Svf f;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        swell[i] = f(rng.Noise(), 800.f + 6000.f * static_cast<float>(t / 0.95), 0.7f).band *
                   AttackHoldRelease(t, 0.25f, 0.3f, 0.15f);
    }
    // Overlapping notes have no fixed peak, so the swell is measured against what is already in
    // the mix.
    Add(out, Normalized(std::move(swell)), 0.15f * Peak(out));
    FadeOut(out, 0.05);
    return out;
}

Buf UnitSpawn(Rng& rng) {
    const int n = Samples(0.5);
    Buf sweep(static_cast<std::size_t>(n)), air(static_cast<std::size_t>(n));
    Osc o;
    Svf f;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        const float hz = 250.f * std::pow(900.f / 250.f, static_cast<float>(std::min(t / 0.35, 1.0)));
        // The release starts at 0.33 s, the moment the bell is placed below, so the sweep gives
        // way to the pop.
        const float env = AttackHoldRelease(t, 0.2f, 0.33f, 0.04f);
        sweep[i] = o.Sine(hz) * env;
        // The noise band rides an octave above the sweep, following its pitch.
        air[i] = f(rng.Noise(), hz * 2.f, 2.f).band * env;
    }
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(sweep)), 0.8f);
    Add(out, Normalized(std::move(air)), 0.35f);
    Add(out, Note(Timbre::Bell, 1200.f, 0.05), 0.5f, Samples(0.33));  // the pop as it lands
    FadeOut(out, 0.02);
    return out;
}

Buf VictoryJingle(Rng& rng) {
    const double beat = 0.4;  // 150 per minute
    const std::array<Step, 6> lead{{{G4, 0, 0.45f},
                                    {C5, 0.5f, 0.45f},
                                    {E5, 1, 0.45f},
                                    {G5, 1.5f, 0.9f},
                                    {E5, 2.5f, 0.45f},
                                    {G5, 3, 2.5f}}};
    const std::array<Step, 2> harmony{{{C5, 3, 2.5f}, {E5, 3, 2.5f}}};
    const std::array<Step, 3> bass{{{C3, 0, 1.4f}, {G2, 1.5f, 1.4f}, {C3, 3, 2.5f}}};
    // The final chord ends at beat 5.5, or 2.2 s; the extra 0.45 s holds nearly all of the brass
    // release, and the fade takes care of the rest.
    Buf out(static_cast<std::size_t>(Samples(5.5 * beat + 0.45)), 0.f);
    AddNotes(out, lead, Timbre::Brass, 1.f, beat, false);
    AddNotes(out, harmony, Timbre::Brass, 0.45f, beat, false);
    AddNotes(out, bass, Timbre::Bass, 0.8f, beat, false);
    Buf boom = Thump(Samples(0.6), 90.f, 45.f, 0.05f, 0.2f);  // timpani on the last chord
    Add(out, boom, 0.6f, Samples(3 * beat));
    Add(out, Snare(rng), 0.2f, Samples(3 * beat));
    FadeOut(out, 0.3);
    return out;
}

Buf DefeatJingle(Rng&) {
    const double beat = 0.6;  // 100 per minute, sinking by semitones
    const std::array<Step, 4> lead{{{G4, 0, 0.7f}, {Fs4, 0.75f, 0.7f}, {F4, 1.5f, 0.7f}, {E4, 2.25f, 2.f}}};
    const std::array<Step, 2> low{{{A2, 2.25f, 2.f}, {E3, 2.25f, 2.f}}};
    // Only 0.4 s follow the last note, while a Pad rings for 2 s after its release; the long fade
    // brings it down inside that time.
    Buf out(static_cast<std::size_t>(Samples(4.25 * beat + 0.4)), 0.f);
    AddNotes(out, lead, Timbre::DarkBrass, 1.f, beat, false);
    AddNotes(out, low, Timbre::Pad, 0.5f, beat, false);
    FadeOut(out, 0.35);
    return out;
}

Buf MenuMusicLoop(Rng& rng) {
    // 98 beats a minute is a whole number of samples a beat (13500), so bars never drift.
    const double beat = 60.0 / 98.0;
    // Sixteen beats of 13500 samples make 216000. Everything below is added with wrap on, so the
    // last bar's tails fall on the first.
    Buf out(static_cast<std::size_t>(Samples(16 * beat)), 0.f);
    // C – Am – F – G, one bar each.
    const std::array<std::array<int, 3>, 4> chords{{{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}}};
    const std::array<int, 4> roots{C3, A2, F2, G2};
    // Picked above or below the root to keep the bass within its low range: G2 lies under C3, but
    // C3 lies over F2.
    const std::array<int, 4> fifths{G2, E2, C3, D3};
    std::vector<Step> pad, bass;
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        for (int m : chords[bar]) pad.push_back({m, b0, 4.f});
        bass.push_back({roots[bar], b0, 0.9f});
        bass.push_back({roots[bar], b0 + 1.5f, 0.45f});
        bass.push_back({fifths[bar], b0 + 2.f, 0.9f});
        bass.push_back({roots[bar], b0 + 3.f, 0.9f});
    }
    // Eight half-beat slots per bar. A 0 is a rest, which works because no note in the enum has
    // that number.
    const std::array<std::array<int, 8>, 4> tune{{{C5, E5, G5, E5, C6, 0, G5, E5},
                                                  {A4, C5, E5, C5, A5, 0, E5, C5},
                                                  {F4, A4, C5, A4, F5, 0, C5, A4},
                                                  {G4, B4, D5, B4, G5, F5, D5, B4}}};
    std::vector<Step> melody;
    for (int bar = 0; bar < 4; ++bar)
        for (int k = 0; k < 8; ++k)
            if (tune[bar][k]) melody.push_back({tune[bar][k], static_cast<float>(bar * 4) + 0.5f * k, 0.45f});
    AddNotes(out, pad, Timbre::Pad, 0.10f, beat, true);
    AddNotes(out, bass, Timbre::Bass, 0.35f, beat, true);
    AddNotes(out, melody, Timbre::Pluck, 0.2f, beat, true);
    for (int k = 0; k < 32; ++k)  // a soft shaker on the off-beats
        if (k % 2) Add(out, Hat(rng, 0.025f), rng.Range(0.03f, 0.06f), Samples(0.5 * k * beat), true);
    return out;
}

Buf BattleMusicLoop(Rng& rng) {
    const double beat = 60.0 / 140.0;  // 9450 samples a beat
    Buf out(static_cast<std::size_t>(Samples(16 * beat)), 0.f);
    // Am – F – G – E: the E major leans back into Am where the loop starts over.
    const std::array<std::array<int, 3>, 4> chords{{{A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}, {Gs3, B3, E4}}};
    const std::array<int, 4> roots{A2, F2, G2, E2};
    std::vector<Step> bass, stabs;
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        // Eighth notes on the root, with the seventh of each bar an octave higher to push towards
        // the next chord.
        for (int k = 0; k < 8; ++k) bass.push_back({roots[bar] + (k == 6 ? 12 : 0), b0 + 0.5f * k, 0.4f});
        for (float at : {0.f, 0.75f, 1.5f, 2.5f, 3.f})
            for (int m : chords[bar]) stabs.push_back({m, b0 + at, 0.2f});
    }
    // Each bar of the lead fills four beats; the last note stops 0.1 beat short, and its release
    // wraps onto the opening A4.
    const std::array<Step, 15> lead{{{A4, 0, 1},
                                     {C5, 1, 0.5f},
                                     {E5, 1.5f, 0.5f},
                                     {A5, 2, 2},
                                     {F5, 4, 1},
                                     {E5, 5, 0.5f},
                                     {C5, 5.5f, 0.5f},
                                     {A4, 6, 2},
                                     {G4, 8, 1},
                                     {B4, 9, 0.5f},
                                     {D5, 9.5f, 0.5f},
                                     {G5, 10, 2},
                                     {Gs4, 12, 1},
                                     {B4, 13, 1},
                                     {E5, 14, 1.9f}}};
    AddNotes(out, bass, Timbre::Bass, 0.3f, beat, true);
    AddNotes(out, stabs, Timbre::Brass, 0.07f, beat, true);
    AddNotes(out, lead, Timbre::Brass, 0.16f, beat, true);
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        // Drums are rendered per hit, so each snare and hat gets its own noise instead of
        // repeating one sample.
        for (float at : {0.f, 1.5f, 2.f}) Add(out, Kick(rng), 0.45f, Samples((b0 + at) * beat), true);
        for (float at : {1.f, 3.f}) Add(out, Snare(rng), 0.25f, Samples((b0 + at) * beat), true);
        for (int k = 0; k < 8; ++k)
            Add(out, Hat(rng, 0.02f), k % 2 ? 0.06f : 0.09f, Samples((b0 + 0.5f * k) * beat), true);
    }
    for (float at : {15.25f, 15.5f, 15.75f})
        Add(out, Snare(rng), 0.18f, Samples(at * beat), true);  // fill into the top
    return out;
}

struct KindInfo {
    SoundKind kind;
    const char* name;
    // May return any level and must draw its randomness only from the generator it is given, so
    // that a kind sounds the same each time it is made.
    Buf (*make)(Rng&);
    // Applied by Make after the recipe, so loudness between sounds is balanced here, not inside
    // the recipes.
    float peak;  // target peak level
    bool loop;
};

Buf RifleShot(Rng& r) {
    return Shot(kRifle, r);
}
Buf MachineGunShot(Rng& r) {
    return Shot(kMachineGun, r);
}
Buf PistolShot(Rng& r) {
    return Shot(kPistol, r);
}
Buf ShotgunShot(Rng& r) {
    return Shot(kShotgun, r);
}
Buf TankCannonShot(Rng& r) {
    return Shot(kTankCannon, r);
}
Buf PlaneGunShot(Rng& r) {
    return Burst(kPlaneGunRound, 6, 0.06f, 0.55f, r);
}

// Rows must follow the enum's order, because Info uses the kind as an index. The names are also
// what Parse accepts and what the clips are called.
constexpr std::array<KindInfo, 24> kInfo{{
    {SoundKind::RifleShot, "RifleShot", &RifleShot, 0.85f, false},
    {SoundKind::MachineGunShot, "MachineGunShot", &MachineGunShot, 0.8f, false},
    {SoundKind::PistolShot, "PistolShot", &PistolShot, 0.75f, false},
    {SoundKind::GrenadeLauncherShot, "GrenadeLauncherShot", &GrenadeLauncherShot, 0.8f, false},
    {SoundKind::FlamethrowerShot, "FlamethrowerShot", &FlamethrowerShot, 0.7f, false},
    {SoundKind::RocketShot, "RocketShot", &RocketShot, 0.8f, false},
    {SoundKind::ShotgunShot, "ShotgunShot", &ShotgunShot, 0.85f, false},
    {SoundKind::MinigunShot, "MinigunShot", &MinigunShot, 0.8f, false},
    {SoundKind::TankCannonShot, "TankCannonShot", &TankCannonShot, 0.9f, false},
    {SoundKind::ArtilleryShot, "ArtilleryShot", &ArtilleryShot, 0.9f, false},
    {SoundKind::PlaneGunShot, "PlaneGunShot", &PlaneGunShot, 0.8f, false},
    {SoundKind::BombDrop, "BombDrop", &BombDrop, 0.6f, false},
    {SoundKind::GroundExplosion, "GroundExplosion", &GroundExplosion, 0.9f, false},
    {SoundKind::AirExplosion, "AirExplosion", &AirExplosion, 0.9f, false},
    {SoundKind::TankEngineLoop, "TankEngineLoop", &TankEngineLoop, 0.5f, true},
    {SoundKind::PlaneEngineLoop, "PlaneEngineLoop", &PlaneEngineLoop, 0.5f, true},
    {SoundKind::UiTap, "UiTap", &UiTap, 0.5f, false},
    {SoundKind::UiButton, "UiButton", &UiButton, 0.5f, false},
    {SoundKind::GameStart, "GameStart", &GameStart, 0.6f, false},
    {SoundKind::UnitSpawn, "UnitSpawn", &UnitSpawn, 0.6f, false},
    {SoundKind::VictoryJingle, "VictoryJingle", &VictoryJingle, 0.6f, false},
    {SoundKind::DefeatJingle, "DefeatJingle", &DefeatJingle, 0.6f, false},
    {SoundKind::MenuMusicLoop, "MenuMusicLoop", &MenuMusicLoop, 0.5f, true},
    {SoundKind::BattleMusicLoop, "BattleMusicLoop", &BattleMusicLoop, 0.5f, true},
}};

// Checked at compile time. A missing row leaves a zeroed one at the end, whose kind is 0 and not
// 23, so that is caught here as well.
constexpr bool InfoInEnumOrder() {
    for (std::size_t i = 0; i < kInfo.size(); ++i)
        if (static_cast<std::size_t>(kInfo[i].kind) != i) return false;
    return true;
}
static_assert(InfoInEnumOrder(), "kInfo is indexed by SoundKind");
// This names the last kind, so one appended to the enum must take its place here.
static_assert(kInfo.size() == static_cast<std::size_t>(SoundKind::BattleMusicLoop) + 1,
              "a kind lacks its recipe");

constexpr std::array<SoundKind, kInfo.size()> MakeKindList() {
    std::array<SoundKind, kInfo.size()> k{};
    for (std::size_t i = 0; i < kInfo.size(); ++i) k[i] = kInfo[i].kind;
    return k;
}
// Static storage, so the span that Kinds() returns never dangles.
constexpr std::array<SoundKind, kInfo.size()> kKinds = MakeKindList();

const KindInfo* Info(SoundKind kind) {
    // A negative value turns into a huge index here and fails the range test like one that is too
    // large.
    const auto i = static_cast<std::size_t>(kind);
    return i < kInfo.size() ? &kInfo[i] : nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::Make(SoundKind kind) {
    const KindInfo* info = Info(kind);
    if (!info) {
        Log::Error("SoundSynth: no sound of kind ", static_cast<int>(kind));
        return nullptr;
    }
    // The seed depends only on the kind, so making a sound again repeats it, and each kind gets
    // its own noise. The multiplication may wrap, which is well defined for unsigned values.
    Rng rng(0x5eed0000ULL + 0x9E3779B97F4A7C15ULL * (static_cast<std::uint64_t>(kind) + 1));
    Buf b = info->make(rng);
    // Scaling comes last among the level changes; the fade after it can only lower samples, so the
    // listed peak is not exceeded.
    Normalize(b, info->peak);
    // A loop must not be faded, or it would dip to silence at each repeat.
    if (!info->loop) FadeOut(b, 0.015);
    return AudioClip::Create(info->name, std::move(b), 1, kSampleRate);
}

std::span<const SoundKind> SoundSynth::Kinds() {
    return kKinds;
}

std::string_view SoundSynth::Name(SoundKind kind) {
    const KindInfo* info = Info(kind);
    // An unknown kind gives an empty view. Known names are string literals, so the view stays
    // valid for good.
    return info ? info->name : std::string_view{};
}

// Matches the whole name exactly, including case; "rifleshot" finds nothing.
std::optional<SoundKind> SoundSynth::Parse(std::string_view name) {
    for (const KindInfo& i : kInfo)
        if (name == i.name) return i.kind;
    return std::nullopt;
}

bool SoundSynth::IsLoop(SoundKind kind) {
    const KindInfo* info = Info(kind);
    // An unknown kind counts as not looping.
    return info && info->loop;
}

int SoundSynth::RegisterAll(std::span<const Entry> table) {
    std::unordered_map<int, std::shared_ptr<AudioClip>> made;  // a kind listed twice is made once
    std::unordered_set<std::string> paths;
    int registered = 0;
    for (const Entry& e : table) {
        if (e.path.empty()) {
            Log::Error("SoundSynth: empty resource path for ",
                       Name(e.kind).empty() ? "an unknown kind" : Name(e.kind));
            continue;
        }
        if (!paths.insert(e.path).second) {
            Log::Error("SoundSynth: resource path '", e.path, "' is listed twice; the first entry stays");
            continue;
        }
        // The reference stays valid during Make, as nothing is inserted into the map meanwhile.
        // Entries of one kind under different paths share a single clip.
        auto& clip = made[static_cast<int>(e.kind)];
        if (!clip) clip = Make(e.kind);
        // Make has already logged an unknown kind. The map then holds null, so a further entry of
        // that kind tries again.
        if (!clip) continue;
        Resources::Register<AudioClip>(e.path, clip);
        ++registered;
    }
    // Counts table entries, not distinct clips: two paths to the same kind count as two.
    return registered;
}

}  // namespace engine
