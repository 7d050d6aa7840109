#pragma once
// The engine-wide uniform random generator. One stream for the whole game, seeded once
// (--seed), so that a seeded run is reproducible. The mapping from raw bits to ranges is our
// own (not <random>'s distributions) so that results are the same on every standard library.
#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Integer in [min, max): max excluded. Returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max]: both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float value();
    // Raw 32 random bits.
    static std::uint32_t NextUInt();

    // The whole state of both streams, to continue them exactly where they stood (a recorded
    // battle is fought again from the stream as it was when the battle began).
    using State = std::array<std::uint32_t, 8>;
    static State SaveState();
    static void RestoreState(const State& state);

    // A second stream for what only changes the picture (particles, debris, wobble). It is seeded
    // with the main one but never advances it, so a run that draws plays the same battle as a
    // headless run of the same seed.
    static float EffectValue();
    // Float in [min, max] from the effect stream.
    static float EffectRange(float min, float max);
};

}  // namespace engine
