/*
 * Synthesizes a chatter line in two passes. Make first draws the timing, vowel and pitch of each
 * syllable, which fixes the buffer length, then mixes noise bursts and vowels into the dry buffer.
 * Filters and an overdrive turn that into the wet buffer, which is scaled, faded and handed to
 * AudioClip. One Pcg feeds all these steps, so the order of draws is part of the result: adding or
 * moving one changes the sound after it.
 */
#include "game/battle/RadioChatterSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace toyfront {

namespace {

constexpr float kRate = static_cast<float>(RadioChatterSynth::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// PCG32 with its own seed per line: the lines never touch engine::Random.
class Pcg {
public:
    // The expression is itself one step of the generator and Next makes a second, so nearby seeds
    // do not start from nearby states.
    explicit Pcg(std::uint64_t seed) : _state(seed * 6364136223846793005ull + 1442695040888963407ull) {
        Next();
    }
    std::uint32_t Next() {
        const std::uint64_t old = _state;
        _state = old * 6364136223846793005ull + 1442695040888963407ull;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        // Rotates right by the top five bits of the old state. The mask matters when rot is 0: it
        // turns a shift by 32, which is undefined, into a shift by 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 8) / 16777216.f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    float Noise() { return 2.f * Uniform() - 1.f; }

private:
    std::uint64_t _state;
};

// Second-order section (transposed direct form II) with the usual cookbook filters.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;

    // z1 and z2 carry the filter's memory from sample to sample, so each signal needs its own
    // Biquad and must be fed in order.
    float Process(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    // Dividing by a0 here lets Process leave that coefficient out.
    static Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2) {
        Biquad f;
        f.b0 = b0 / a0;
        f.b1 = b1 / a0;
        f.b2 = b2 / a0;
        f.a1 = a1 / a0;
        f.a2 = a2 / a0;
        return f;
    }
    // Peak gain 1 at hz.
    static Biquad BandPass(float hz, float q) {
        // A larger q makes alpha smaller and the band narrower.
        const float w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2.f * q), c = std::cos(w);
        return Make(alpha, 0.f, -alpha, 1.f + alpha, -2.f * c, 1.f - alpha);
    }
    static Biquad LowPass(float hz, float q) {
        const float w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2.f * q), c = std::cos(w);
        return Make((1.f - c) / 2.f, 1.f - c, (1.f - c) / 2.f, 1.f + alpha, -2.f * c, 1.f - alpha);
    }
    static Biquad HighPass(float hz, float q) {
        const float w = kTwoPi * hz / kRate, alpha = std::sin(w) / (2.f * q), c = std::cos(w);
        return Make((1.f + c) / 2.f, -(1.f + c), (1.f + c) / 2.f, 1.f + alpha, -2.f * c, 1.f - alpha);
    }
};

struct Speaker {
    float pitchHz;  // mean voice pitch
    int syllables;
    float syllableSeconds;  // mean vowel length
    std::uint64_t seed;
};
// The size comes from kLineCount, so raising that without adding a row still compiles and gives a
// zeroed speaker: no syllables, only the two squelches.
constexpr Speaker kSpeakers[RadioChatterSynth::kLineCount] = {
    {118.f, 6, 0.15f, 11},
    {150.f, 8, 0.12f, 23},
    {102.f, 5, 0.18f, 37},
    {172.f, 7, 0.13f, 53},
};

// First three formants of a few vowels, hertz.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kVowels[] = {
    {730.f, 1090.f, 2440.f}, {530.f, 1840.f, 2480.f}, {270.f, 2290.f, 3010.f},
    {570.f, 840.f, 2410.f},  {300.f, 870.f, 2240.f},  {660.f, 1720.f, 2410.f},
};

// Rounds down: 0.15 s is 3307.5 samples and gives 3307.
int Samples(float seconds) {
    return static_cast<int>(seconds * kRate);
}

// A burst of band-passed noise falling away: the squelch of the key and the hiss of consonants.
void AddNoiseBurst(std::vector<float>& out, Pcg& rng, int at, float seconds, float hz, float level,
                   float tau) {
    Biquad band = Biquad::BandPass(hz, 1.2f);
    const int n = Samples(seconds);
    for (int i = 0; i < n && at + i < static_cast<int>(out.size()); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Rises over 3 ms, about 66 samples, so the burst does not start with a jump.
        const float attack = std::min(1.f, t / 0.003f);
        out[static_cast<std::size_t>(at + i)] +=
            level * attack * std::exp(-t / tau) * band.Process(rng.Noise());
    }
}

// One vowel: a buzz at a gliding pitch through three formant resonators.
void AddVowel(std::vector<float>& out, Pcg& rng, int at, float seconds, float f0From, float f0To,
              const Vowel& v, float level) {
    const float shift = rng.Range(0.9f, 1.1f);  // every speaker's vowels sit a little differently
    Biquad formants[3] = {Biquad::BandPass(v.f1 * shift, 5.f), Biquad::BandPass(v.f2 * shift, 7.f),
                          Biquad::BandPass(v.f3 * shift, 8.f)};
    constexpr float kFormantGain[3] = {1.f, 0.6f, 0.25f};
    const int n = Samples(seconds);
    double phase = 0;
    for (int i = 0; i < n && at + i < static_cast<int>(out.size()); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float f0 = f0From + (f0To - f0From) * t;
        // The phase counts cycles and is wrapped into [0, 1), which makes buzz a sawtooth from -1
        // to 1. Adding up steps keeps the wave continuous while the pitch glides; at 110.25 Hz the
        // step is 0.005, so a cycle takes 200 samples.
        phase += f0 / kRate;
        phase -= std::floor(phase);
        const float buzz = 2.f * static_cast<float>(phase) - 1.f + 0.15f * rng.Noise();
        float voiced = 0.f;
        for (int k = 0; k < 3; ++k) voiced += kFormantGain[k] * formants[k].Process(buzz);
        const float secondsIn = static_cast<float>(i) / kRate,
                    secondsLeft = static_cast<float>(n - i) / kRate;
        // The smallest of the three wins: a 15 ms rise, full level, then a 40 ms fall to nearly
        // zero at the vowel's end.
        const float envelope = std::min({1.f, secondsIn / 0.015f, secondsLeft / 0.04f});
        out[static_cast<std::size_t>(at + i)] += level * envelope * voiced;
    }
}

}  // namespace

std::shared_ptr<engine::AudioClip> RadioChatterSynth::Make(int index, std::string name) {
    if (index < 0 || index >= kLineCount) {
        engine::Log::Error("RadioChatterSynth: no voice line ", index, " (0..", kLineCount - 1, ")");
        return nullptr;
    }
    const Speaker& who = kSpeakers[index];
    Pcg rng(who.seed);

    // Lay the words out first, to know the length.
    struct Syllable {
        int at;
        float seconds;
        bool consonant;
        int vowel;
        float f0From, f0To, level;
    };
    std::vector<Syllable> words;
    float cursor = 0.09f;  // after the squelch of the key
    for (int s = 0; s < who.syllables; ++s) {
        Syllable syl{};
        syl.consonant = rng.Uniform() < 0.6f;
        // Makes room for the hiss, which later starts 35 ms before the vowel and lasts 40 ms, so
        // it overlaps the vowel by 5 ms. As the cursor starts at 0.09 s, that earlier start never
        // falls below sample 0, which AddNoiseBurst does not check.
        if (syl.consonant) cursor += 0.035f;
        syl.at = Samples(cursor);
        syl.seconds = who.syllableSeconds * rng.Range(0.7f, 1.3f);
        // Uniform() stays below 1, so the six vowels give indices 0 to 5.
        syl.vowel = static_cast<int>(rng.Uniform() * static_cast<float>(std::size(kVowels)));
        // The pitch falls along the sentence and a little within each syllable.
        const float declination = 1.f - 0.15f * static_cast<float>(s) / static_cast<float>(who.syllables);
        // For the first speaker's sixth syllable declination is 1 - 0.15 * 5 / 6 = 0.875, so 118
        // Hz becomes 103.25 Hz before the random spread.
        syl.f0From = who.pitchHz * declination * rng.Range(0.92f, 1.12f);
        syl.f0To = syl.f0From * rng.Range(0.88f, 1.04f);
        syl.level = rng.Range(0.7f, 1.f);
        words.push_back(syl);
        // About one gap in four is long, like a pause between words.
        cursor += syl.seconds + (rng.Uniform() < 0.25f ? rng.Range(0.12f, 0.2f) : rng.Range(0.02f, 0.06f));
    }
    const float tailAt = cursor;
    // Leaves room for the 0.15 s tail burst and a last 10 ms of hiss.
    const int total = Samples(tailAt + 0.16f);
    std::vector<float> dry(static_cast<std::size_t>(total), 0.f);

    AddNoiseBurst(dry, rng, 0, 0.06f, 2600.f, 0.8f, 0.018f);
    for (const Syllable& syl : words) {
        if (syl.consonant)
            AddNoiseBurst(dry, rng, syl.at - Samples(0.035f), 0.04f, rng.Range(2200.f, 3200.f), 0.5f, 0.012f);
        AddVowel(dry, rng, syl.at, syl.seconds, syl.f0From, syl.f0To, kVowels[syl.vowel], syl.level);
    }
    AddNoiseBurst(dry, rng, Samples(tailAt), 0.15f, 3000.f, 0.9f, 0.05f);

    // The radio: carrier hiss while keyed, a narrow band, and an overdriven little speaker.
    Biquad chain[4] = {Biquad::HighPass(350.f, 0.707f), Biquad::HighPass(350.f, 0.707f),
                       Biquad::LowPass(2800.f, 0.707f), Biquad::LowPass(2800.f, 0.707f)};
    std::vector<float> wet(dry.size());
    float peak = 0.f;
    for (std::size_t i = 0; i < dry.size(); ++i) {
        float x = dry[i] + 0.03f * rng.Noise();
        // The reference is needed: a copy would lose the filter memory after each sample. Running
        // each filter twice makes the band's edges steeper.
        for (Biquad& f : chain) x = f.Process(x);
        x = std::tanh(2.5f * x);
        wet[i] = x;
        peak = std::max(peak, std::fabs(x));
    }
    // Brings the loudest sample to 0.6, whatever the overdrive gave: a peak of 0.9 is scaled by
    // 0.667. Total silence keeps gain 0 instead of dividing by zero.
    const float gain = peak > 0.f ? 0.6f / peak : 0.f;
    // Fades about 12 ms at both ends, so the first and last samples are exactly 0 and the clip
    // does not click; a shorter buffer shortens the fade.
    const std::size_t fade = std::min<std::size_t>(256, wet.size());
    for (std::size_t i = 0; i < wet.size(); ++i) {
        float g = gain;
        if (i < fade) g *= static_cast<float>(i) / static_cast<float>(fade);
        if (wet.size() - 1 - i < fade) g *= static_cast<float>(wet.size() - 1 - i) / static_cast<float>(fade);
        wet[i] *= g;
    }
    return engine::AudioClip::Create(std::move(name), std::move(wet), 1, kSampleRate);
}

}  // namespace toyfront
