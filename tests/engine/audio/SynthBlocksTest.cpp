// The synthesis building blocks the game's sounds are made of: what each promises on its own, so
// that a broken block shows here and not only as a changed sound.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SynthBlocks.h"

using namespace engine::synth;

namespace {

// RMS of a sine of hz after the filter, once the filter has settled.
template <class F>
double SettledRms(F filter, float hz) {
    Osc o;
    double sum = 0;
    const int n = kSampleRate;
    for (int i = 0; i < 2 * n; ++i) {
        const float y = filter(o.Sine(hz));
        if (i >= n) sum += static_cast<double>(y) * y;
    }
    return std::sqrt(sum / n);
}

}  // namespace

TEST(SynthBlocksTest, NoiseIsSeededAndStaysInRange) {
    Rng a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Noise();
        ASSERT_EQ(x, b.Noise()) << "same seed, same stream";
        differs |= x != c.Noise();
        ASSERT_GE(x, -1.f);
        ASSERT_LT(x, 1.f);
    }
    EXPECT_TRUE(differs) << "another seed gives another stream";
}

TEST(SynthBlocksTest, FiltersPassTheirBandAndCutTheOther) {
    struct Row {
        const char* why;
        double passed;  // RMS of a tone the filter should keep
        double cut;     // RMS of a tone it should take out
    };
    const Row rows[] = {
        {"one-pole low-pass at 500 Hz", SettledRms(Lowpass1(500.f), 100.f),
         SettledRms(Lowpass1(500.f), 8000.f)},
        {"one-pole high-pass at 500 Hz", SettledRms(Highpass1(500.f), 5000.f),
         SettledRms(Highpass1(500.f), 50.f)},
        {"state-variable band-pass at 1 kHz",
         SettledRms([f = Svf()](float x) mutable { return f(x, 1000.f, 4.f).band; }, 1000.f),
         SettledRms([f = Svf()](float x) mutable { return f(x, 1000.f, 4.f).band; }, 8000.f)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_GT(r.passed, 0.5) << "a sine's RMS is 0.707; the kept tone loses little";
        EXPECT_LT(r.cut, r.passed * 0.25) << "the other tone is cut by more than 12 dB";
    }
}

TEST(SynthBlocksTest, OscillatorKeepsItsPitch) {
    Osc o;
    int crossings = 0;
    float last = o.Sine(441.f);
    for (int i = 1; i < kSampleRate; ++i) {
        const float s = o.Sine(441.f);
        if (last < 0.f && s >= 0.f) ++crossings;
        last = s;
    }
    EXPECT_NEAR(crossings, 441, 1) << "one upward zero crossing per cycle over one second";
}

TEST(SynthBlocksTest, BufferHelpers) {
    Buf b{0.f, 0.5f, -2.f, 1.f};
    Normalize(b, 0.5f);
    EXPECT_FLOAT_EQ(Peak(b), 0.5f);
    EXPECT_FLOAT_EQ(b[2], -0.5f) << "the loudest sample sets the gain, sign kept";
    Buf silent(4, 0.f);
    Normalize(silent, 1.f);
    EXPECT_EQ(Peak(silent), 0.f) << "silence stays silent, no division by zero";

    Buf loop(4, 0.f);
    Add(loop, Buf{1.f, 2.f, 3.f}, 1.f, 2, /*wrap=*/true);
    EXPECT_EQ(loop, (Buf{3.f, 0.f, 1.f, 2.f})) << "what runs past the end of a loop continues at its start";
    Buf oneOff(4, 0.f);
    Add(oneOff, Buf{1.f, 2.f, 3.f}, 2.f, 2);
    EXPECT_EQ(oneOff, (Buf{0.f, 0.f, 2.f, 4.f})) << "without wrap the rest is dropped";

    Buf tail(static_cast<std::size_t>(kSampleRate), 1.f);
    FadeOut(tail, 0.01);
    EXPECT_EQ(tail.back(), 0.f) << "a one-off ends at exactly zero";
    EXPECT_EQ(tail.front(), 1.f) << "only the last 10 ms are touched";
}
