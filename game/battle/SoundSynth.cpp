/*
 * Synthesizes the game's sound effects, engine loops, jingles and music as audio clips, computing
 * each sample from noise, oscillators and note lists. A table row per SoundKind holds the function
 * that builds the raw buffer, the target peak and whether the clip loops. Make looks up the row,
 * seeds a generator from the kind, runs the function, then sets the level and fades the end of
 * clips that do not loop. RegisterAll drives Make over a caller's table and puts the results in
 * Resources by path. The build functions share no state, but each draws its noise from one
 * generator in sequence, so adding or moving a draw changes the noise of whatever follows it.
 */
#include "game/battle/SoundSynth.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthBlocks.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace toyfront {

using engine::AudioClip;
using engine::Log;
using engine::Resources;
using namespace engine::synth;

namespace {

// ---- weapon shots ----

struct ShotRecipe {
    // The recipes below fill these sixteen floats by position, so inserting or swapping a field
    // compiles without complaint and shifts the meaning of the values after it in every recipe.
    float seconds;
    // The first number of each layer is its mix gain. Gains matter only relative to each other,
    // because Shot normalizes the sum before it saturates.
    float crack, crackHz, crackTau;
    float blast, blastFromHz, blastToHz, blastTau;
    float thump, thumpFromHz, thumpToHz, thumpTau;
    float rumble, rumbleHz, rumbleTau;
    float drive;
};

// Mixes four layers, each as long as the whole shot, then drives the sum into saturation.
Buf Shot(const ShotRecipe& r, Rng& rng) {
    const int n = Samples(r.seconds);
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Crack(n, rng, r.crackHz, r.crackTau), r.crack);
    // Blast and thump each take a shortened copy of their time constant besides the full one: for
    // the rifle 0.03 and 0.06 s here, and 0.03 and 0.05 s for the thump.
    Add(out, Blast(n, rng, r.blastFromHz, r.blastToHz, r.blastTau * 0.5f, 0.0008f, r.blastTau), r.blast);
    Add(out, Thump(n, r.thumpFromHz, r.thumpToHz, r.thumpTau * 0.6f, r.thumpTau), r.thump);
    Add(out, Rumble(n, rng, r.rumbleHz, 0.006f, r.rumbleTau), r.rumble);
    // Bringing the peak to 1 first makes drive act equally on every recipe. Without it, a recipe
    // with larger gains would also distort more.
    Normalize(out, 1.f);
    Saturate(out, r.drive);
    return out;
}

// A burst of quick shots, each a little different in level and noise.
Buf Burst(const ShotRecipe& r, int count, float spacing, float seconds, Rng& rng) {
    // The buffer length is given separately and has to hold the last round: 18 minigun rounds
    // 0.028 s apart start their last at 0.476 s and end it at 0.596 s, inside the 0.7 s asked for.
    Buf out(static_cast<std::size_t>(Samples(seconds)), 0.f);
    // Every round is synthesized afresh, so its noise differs from the one before. Rounds longer
    // than the spacing overlap, and the sum may go above 1 until Make normalizes it.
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

// The echo is added after Shot has saturated the sound, so it stays a separate, undistorted layer.
// It starts 0.28 s in, which leaves room for the first 1.92 s of it in the 2.2 s buffer.
Buf ArtilleryShot(Rng& rng) {
    Buf b = Shot(kArtillery, rng);
    // A distant echo off the hills, duller than the shot.
    Buf echo = b;
    Lowpass1 lp(900.f);
    for (float& x : echo) x = lp(x);
    Add(b, echo, 0.3f, Samples(0.28));
    return b;
}

Buf MinigunShot(Rng& rng) {
    const float seconds = 0.7f;
    Buf b = Burst(kMinigunRound, 18, 0.028f, seconds, rng);
    // The barrels' spin whine under the burr, fading with them.
    Buf whine(b.size());
    Osc a, c;
    for (std::size_t i = 0; i < whine.size(); ++i) {
        const double t = Seconds(static_cast<int>(i));
        // The second oscillator follows the first an octave up (1400 to 1900 Hz over 700 to 950
        // Hz) with the same glide time, so the two stay in tune with each other.
        whine[i] = (a.Sine(Glide(t, 700.f, 950.f, 0.1f)) + 0.4f * c.Sine(Glide(t, 1400.f, 1900.f, 0.1f))) *
                   AttackHoldRelease(t, 0.03f, 0.5f, 0.06f);
    }
    // The burst is not normalized at this point, so the whine is scaled by the burst's own peak to
    // hold it at 6 percent however the rounds happened to add up.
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
    // Two low-passes in a row make the roar fall off more steeply above 250 Hz than one would. The
    // filters keep state between samples and therefore live outside the loop.
    Lowpass1 wobble(3.f), r1(250.f), r2(250.f);
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        const float env = AttackHoldRelease(t, 0.08f, 0.75f, 0.12f);
        // Noise through a 3 Hz low-pass comes out very small, hence the gain of 25. The clamp then
        // bounds the drift, which keeps the hiss band's centre between 600 and 1600 Hz.
        const float drift = std::clamp(wobble(rng.Noise()) * 25.f, -1.f, 1.f);  // slow flutter of the jet
        hiss[i] = band(rng.Noise(), 1100.f + 500.f * drift, 0.8f).band * env;
        roar[i] = r2(r1(rng.Noise())) * env;
    }
    Buf out(static_cast<std::size_t>(n), 0.f);
    // Hiss and roar leave their filters at unrelated levels. Normalizing each one first makes the
    // gains 1 and 0.7 a true ratio of peaks.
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
        // The rise is exponential, so pitch climbs by equal intervals in equal times: halfway, at
        // 0.15 s, it is at about 954 Hz, the geometric mean of 350 and 2600. The glide takes over
        // from the same 2600 Hz with its time counted from 0.3 s.
        const double t = Seconds(i);
        // Up as the motor lights, then down as the rocket goes away.
        const float hz = t < 0.3 ? 350.f * std::pow(2600.f / 350.f, static_cast<float>(t / 0.3))
                                 : Glide(t - 0.3, 2600.f, 700.f, 0.35f);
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
        // Runs from 0 to 1 over 1.3 s and then holds, so the pitch rests at 450 Hz for the last
        // 0.1 s, which is the part the final fade covers.
        const float fall = static_cast<float>(std::min(t / 1.3, 1.0));
        // An exponential fall from 1600 to 450 Hz, passing about 849 Hz halfway, with a vibrato of
        // 0.8 percent either way at 5.5 Hz.
        const float hz = 1600.f * std::pow(450.f / 1600.f, fall) * (1.f + 0.008f * vib.Sine(5.5f));
        // The level grows from 0.35 to 1 as the bomb falls. The second factor ramps up over the
        // first 50 ms so that the tone does not start with a click.
        const float env =
            (0.35f + 0.65f * std::pow(fall, 0.7f)) * std::min(1.f, static_cast<float>(t / 0.05));
        tone[i] = (o.Sine(hz) + 0.15f * o2.Sine(2.f * hz)) * env;
        breath[i] = band(rng.Noise(), hz, 10.f).band * env;
    }
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(tone)), 1.f);
    Add(out, Normalized(std::move(breath)), 0.25f);
    FadeOut(out, 0.1);
    return out;
}

// ---- explosions ----

Buf GroundExplosion(Rng& rng) {
    const int n = Samples(2.4);
    Buf out(static_cast<std::size_t>(n), 0.f);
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
    // Unlike in ArtilleryShot, the echo is mixed in before normalizing and saturating, so the
    // burst and its echo are distorted together as one sound.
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
    // The length and the frequencies depend on each other: at exactly one second, 36, 72 and 2 Hz
    // all end on a whole cycle. A fractional frequency would jump in phase at the seam.
    const int n = kRate;            // 1 s
    constexpr float firing = 36.f;  // Hz, whole cycles per loop
    Buf pulses(static_cast<std::size_t>(n)), rumble(static_cast<std::size_t>(n));
    Osc sub, sub2, wob;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // Phase within the current firing, from 0 up to just under 1. It restarts 36 times a
        // second and shapes both the pulse and the rumble.
        const double p = firing * t - std::floor(firing * t);
        const float sway = 1.f + 0.12f * wob.Sine(2.f);
        // The mean of exp(-7p) over one firing is about 0.143, so taking off 0.14 removes nearly
        // all of the constant offset the pulses would otherwise carry.
        pulses[i] = (static_cast<float>(std::exp(-p * 7.0)) - 0.14f) * sway;
        // The noise is loudest at each firing and sinks to about half before the next, which ties
        // the rumble to the engine's rhythm.
        rumble[i] = rng.Noise() * (0.5f + 0.5f * static_cast<float>(std::exp(-p * 4.0)));
        pulses[i] += 0.5f * sub.Sine(firing) + 0.25f * sub2.Sine(2.f * firing);
    }
    Lowpass1 a(400.f), b(400.f), c(180.f), d(180.f);
    // A filter starting from rest would give the first samples a different history from the last
    // ones and make the seam audible, so loops go through FilterLoop instead of a plain pass as in
    // the one-shot sounds.
    FilterLoop(pulses, [&](float x, std::size_t) { return b(a(x)); });
    FilterLoop(rumble, [&](float x, std::size_t) { return d(c(x)); });
    // Track links clanking, nine a second, each a little different.
    Buf clank(static_cast<std::size_t>(n), 0.f);
    for (int k = 0; k < 9; ++k) {
        // The ticks sit a ninth of the loop apart, each moved by up to 300 samples. For k = 0 this
        // can be negative.
        const int at = k * n / 9 + static_cast<int>(rng.Range(-300.f, 300.f));
        const float amp = rng.Range(0.5f, 1.f);
        Buf tick(static_cast<std::size_t>(Samples(0.03)));
        Svf f;
        for (int j = 0; j < static_cast<int>(tick.size()); ++j)
            tick[j] =
                f(rng.Noise(), 1500.f, 3.f).band * amp * static_cast<float>(std::exp(-Seconds(j) / 0.004));
        // Adding n before the modulo brings a negative start to the end of the loop: -200 becomes
        // n - 200. The last argument lets a tick that crosses the end carry on at the start.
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
    for (float base : {64.f, 66.f}) {
        // Each propeller has its own ten oscillators, so their phases run on undisturbed through
        // the second. Dividing by the harmonic number makes the overtones weaker as they rise, up
        // to 660 Hz for the faster propeller.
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
    // Four whole swings per loop, so the tremolo meets itself at the seam like the 64 and 66 Hz
    // tones do.
    for (int i = 0; i < n; ++i) drone[i] *= 1.f + 0.08f * trem.Sine(4.f);
    for (int i = 0; i < n; ++i) wind[i] = rng.Noise();
    Lowpass1 a(1500.f), b(1500.f);
    FilterLoop(drone, [&](float x, std::size_t) { return b(a(x)); });
    Svf band;
    FilterLoop(wind, [&](float x, std::size_t) { return band(x, 900.f, 0.5f).band; });
    Buf out(static_cast<std::size_t>(n), 0.f);
    Add(out, Normalized(std::move(drone)), 1.f);
    Add(out, Normalized(std::move(wind)), 0.25f);
    return out;
}

// MIDI numbers of the notes used below.
enum : int {
    // Middle C is 60, a semitone is 1 and an octave is 12. The enum is unscoped so that notes
    // convert to int in the step and chord tables; none is 0, which the menu tune uses for a rest.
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
        // Three layers with different decay times: a 2 ms noise tick for the contact, a 12 ms tone
        // at 1800 Hz, and a quieter tone an octave lower that outlasts both.
        b[i] = hi.Sine(1800.f) * AttackDecay(t, 0.0005f, 0.012f) +
               0.3f * lo.Sine(900.f) * AttackDecay(t, 0.0005f, 0.02f) +
               0.3f * hp(rng.Noise()) * AttackDecay(t, 0.0002f, 0.002f);
    }
    FadeOut(b, 0.01);
    return b;
}

// Uses no noise; the parameter is there to fit the function pointer in KindInfo.
Buf UiButton(Rng&) {
    const int n = Samples(0.17);
    Buf b(static_cast<std::size_t>(n));
    Osc o, o3;
    for (int i = 0; i < n; ++i) {
        const double t = Seconds(i);
        // "bip-bop": a short tone then a fifth above, each sliding up a touch.
        const bool second = t >= 0.06;
        // Time restarts at the second tone, so its envelope and its slide of 3 percent over 20 ms
        // begin anew: 880 to 906 Hz, then 1320 to about 1360 Hz.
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
    // Each step is a note, its start and its length, both in beats. C6 starts at 0.24 s and lasts
    // 0.44 s, so the 0.95 s buffer leaves about 0.27 s for it to ring out.
    const std::array<Step, 4> rise{{{C5, 0, 1.5f}, {E5, 1, 1.5f}, {G5, 2, 1.5f}, {C6, 3, 5.5f}}};
    Buf out(static_cast<std::size_t>(Samples(0.95)), 0.f);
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
    // Scaled by the peak of the notes already mixed, so the swell keeps its proportion to them if
    // their levels change.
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
        // The sweep reaches 900 Hz at 0.35 s and is held there by the min, just after the pop is
        // placed at 0.33 s. The noise band follows it an octave higher.
        const float hz = 250.f * std::pow(900.f / 250.f, static_cast<float>(std::min(t / 0.35, 1.0)));
        const float env = AttackHoldRelease(t, 0.2f, 0.33f, 0.04f);
        sweep[i] = o.Sine(hz) * env;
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
    // The last notes end at beat 5.5, or 2.2 s, and 0.45 s more is left for them to ring and fade.
    // Adding a later note means lengthening this too, since one-shot notes do not wrap.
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
    // The notes start 0.75 beats, or 0.45 s, apart. The last one falls together with the low A and
    // E at beat 2.25, and that chord has no third, so it sounds bare.
    const std::array<Step, 4> lead{{{G4, 0, 0.7f}, {Fs4, 0.75f, 0.7f}, {F4, 1.5f, 0.7f}, {E4, 2.25f, 2.f}}};
    const std::array<Step, 2> low{{{A2, 2.25f, 2.f}, {E3, 2.25f, 2.f}}};
    Buf out(static_cast<std::size_t>(Samples(4.25 * beat + 0.4)), 0.f);
    AddNotes(out, lead, Timbre::DarkBrass, 1.f, beat, false);
    AddNotes(out, low, Timbre::Pad, 0.5f, beat, false);
    FadeOut(out, 0.35);
    return out;
}

Buf MenuMusicLoop(Rng& rng) {
    // 98 beats a minute is a whole number of samples a beat (13500), so bars never drift.
    const double beat = 60.0 / 98.0;
    // Exactly 16 beats with no extra tail, because this is the loop's period. The notes and hits
    // below are added with wrapping on, so what rings past the end continues under the first bar.
    Buf out(static_cast<std::size_t>(Samples(16 * beat)), 0.f);
    // C – Am – F – G, one bar each.
    const std::array<std::array<int, 3>, 4> chords{{{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}}};
    const std::array<int, 4> roots{C3, A2, F2, G2};
    // Each fifth is taken above or below its root, whichever keeps the bass between E2 and D3: G2
    // lies under C3, but C3 lies over F2.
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
    const std::array<std::array<int, 8>, 4> tune{{{C5, E5, G5, E5, C6, 0, G5, E5},
                                                  {A4, C5, E5, C5, A5, 0, E5, C5},
                                                  {F4, A4, C5, A4, F5, 0, C5, A4},
                                                  {G4, B4, D5, B4, G5, F5, D5, B4}}};
    std::vector<Step> melody;
    // Eight slots of half a beat make a bar, and a 0 leaves its slot silent. Notes last 0.45
    // beats, a little short of the slot, which separates them.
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
    // The beat should stay a whole number of samples if the tempo changes, or the 16-beat length
    // and the note positions round differently.
    const double beat = 60.0 / 140.0;  // 9450 samples a beat
    Buf out(static_cast<std::size_t>(Samples(16 * beat)), 0.f);
    // Am – F – G – E: the E major leans back into Am where the loop starts over.
    const std::array<std::array<int, 3>, 4> chords{{{A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}, {Gs3, B3, E4}}};
    const std::array<int, 4> roots{A2, F2, G2, E2};
    std::vector<Step> bass, stabs;
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        // The seventh of the eight bass notes jumps an octave: in the first bar A2 (45) becomes A3
        // (57) on beat 3.
        for (int k = 0; k < 8; ++k) bass.push_back({roots[bar] + (k == 6 ? 12 : 0), b0 + 0.5f * k, 0.4f});
        for (float at : {0.f, 0.75f, 1.5f, 2.5f, 3.f})
            for (int m : chords[bar]) stabs.push_back({m, b0 + at, 0.2f});
    }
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
    // Three chord notes sound at once in each stab, so their gain is kept far below that of the
    // single lead line.
    AddNotes(out, stabs, Timbre::Brass, 0.07f, beat, true);
    AddNotes(out, lead, Timbre::Brass, 0.16f, beat, true);
    for (int bar = 0; bar < 4; ++bar) {
        const float b0 = static_cast<float>(bar * 4);
        // Kicks, snares and hats are made anew for each hit from the running generator instead of
        // reusing one buffer.
        for (float at : {0.f, 1.5f, 2.f}) Add(out, Kick(rng), 0.45f, Samples((b0 + at) * beat), true);
        for (float at : {1.f, 3.f}) Add(out, Snare(rng), 0.25f, Samples((b0 + at) * beat), true);
        for (int k = 0; k < 8; ++k)
            Add(out, Hat(rng, 0.02f), k % 2 ? 0.06f : 0.09f, Samples((b0 + 0.5f * k) * beat), true);
    }
    // The bar's regular snare already falls on beat 15, so these three complete a run of four
    // quarter-beat hits leading into the loop start.
    for (float at : {15.25f, 15.5f, 15.75f})
        Add(out, Snare(rng), 0.18f, Samples(at * beat), true);  // fill into the top
    return out;
}

// One row per kind. The name serves both as the clip's name and as the text Parse accepts, so
// renaming it affects lookups by name.
struct KindInfo {
    SoundKind kind;
    const char* name;
    Buf (*make)(Rng&);
    float peak;  // target peak level
    bool loop;
};

// These small wrappers bind a recipe to the one signature that the table's function pointer
// allows.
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

// Rows must follow the enum's order, because Info uses the kind as the index. The peak alone
// decides the final level, so gains inside a build function set only the balance of its layers.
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

// Also catches a row left out after the array size was raised: the empty row holds kind 0, which
// does not match its index.
constexpr bool InfoInEnumOrder() {
    for (std::size_t i = 0; i < kInfo.size(); ++i)
        if (static_cast<std::size_t>(kInfo[i].kind) != i) return false;
    return true;
}
static_assert(InfoInEnumOrder(), "kInfo is indexed by SoundKind");
// Relies on BattleMusicLoop being the last enumerator. When a kind is appended after it, this line
// has to name the new one, or a missing row goes unnoticed here.
static_assert(kInfo.size() == static_cast<std::size_t>(SoundKind::BattleMusicLoop) + 1,
              "a kind lacks its recipe");

constexpr std::array<SoundKind, kInfo.size()> MakeKindList() {
    std::array<SoundKind, kInfo.size()> k{};
    for (std::size_t i = 0; i < kInfo.size(); ++i) k[i] = kInfo[i].kind;
    return k;
}
constexpr std::array<SoundKind, kInfo.size()> kKinds = MakeKindList();

// Returns null for a value outside the table. A negative value turns into a huge index in the cast
// and fails the same test.
const KindInfo* Info(SoundKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kInfo.size() ? &kInfo[i] : nullptr;
}

}  // namespace

// Builds a new clip on every call and keeps no cache. A kind without a row is logged and gives
// null, which callers must check.
std::shared_ptr<AudioClip> SoundSynth::Make(SoundKind kind) {
    const KindInfo* info = Info(kind);
    if (!info) {
        Log::Error("SoundSynth: no sound of kind ", static_cast<int>(kind));
        return nullptr;
    }
    // The seed depends on the kind alone, so a sound does not change with the order in which kinds
    // are made. The product may overflow, which is well defined for unsigned integers.
    Rng rng(0x5eed0000ULL + 0x9E3779B97F4A7C15ULL * (static_cast<std::uint64_t>(kind) + 1));
    Buf b = info->make(rng);
    Normalize(b, info->peak);
    // The short fade keeps a clip from ending in a click. On a loop it would cut a dip into every
    // repeat, so loops rely on their matching ends.
    if (!info->loop) FadeOut(b, 0.015);
    return AudioClip::Create(info->name, std::move(b), 1, kSampleRate);
}

// The span refers to a constant array of static lifetime, so it may be kept.
std::span<const SoundKind> SoundSynth::Kinds() {
    return kKinds;
}

std::string_view SoundSynth::Name(SoundKind kind) {
    const KindInfo* info = Info(kind);
    return info ? info->name : std::string_view{};
}

// The reverse of Name: an exact, case-sensitive comparison against each row, with no value when
// none matches.
std::optional<SoundKind> SoundSynth::Parse(std::string_view name) {
    for (const KindInfo& i : kInfo)
        if (name == i.name) return i.kind;
    return std::nullopt;
}

bool SoundSynth::IsLoop(SoundKind kind) {
    const KindInfo* info = Info(kind);
    return info && info->loop;
}

// Returns the number of entries registered, not of clips made. Paths A and B both listing
// RifleShot, then A again with UiTap, give 2: one shared clip under two paths, and the third entry
// is refused.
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
        // A reference into the map, so the clip made below is kept for later entries of the same
        // kind. A failed Make leaves it null, and the next entry of that kind tries and logs
        // again.
        auto& clip = made[static_cast<int>(e.kind)];
        if (!clip) clip = Make(e.kind);
        if (!clip) continue;
        Resources::Register<AudioClip>(e.path, clip);
        ++registered;
    }
    return registered;
}

}  // namespace toyfront
