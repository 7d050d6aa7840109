/*
 * Keeps two generator states, one for the game and one for effects, and maps their raw 32-bit
 * outputs to integers and floats. A draw made before any seeding or restoring seeds both with 0,
 * so such a run repeats too. Order of use matters: one extra draw shifts the later results of that
 * stream.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and with a well-known output sequence.
struct State {
    std::uint32_t s[4];
};
State& Gen() {
    static State st = [] {
        State s{};
        return s;
    }();
    return st;
}
State& EffectGen() {
    static State st{};
    return st;
}
bool& Seeded() {
    static bool seeded = false;
    return seeded;
}
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Needs k from 1 to 31; with 0 the right shift would be by 32, which is undefined.
inline std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// The mixer is one-to-one and its two inputs differ, so a and b cannot both be 0. An all-zero
// state would yield zeros forever.
void Seed(State& st, std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    auto& s = st.s;
    s[0] = static_cast<std::uint32_t>(a);
    s[1] = static_cast<std::uint32_t>(a >> 32);
    s[2] = static_cast<std::uint32_t>(b);
    s[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Next(State& st) {
    auto& s = st.s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Saved before s[1] changes below; the update steps depend on this order.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// The lowest 8 bits are dropped: 0xFFFFFFFF becomes 16777215 and gives exactly 1, while anything
// below 256 gives 0.
float ToUnit(std::uint32_t bits) {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float InRange(float t, float min, float max) {
    float r = min + (max - min) * t;
    // Rounding can push the result a hair past max; both ends are included, never exceeded.
    if (min <= max) return r < min ? min : (r > max ? max : r);
    // Reached when min > max: the range then runs downwards from min, without clamping.
    return r;
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    Seed(Gen(), seed);
    Seed(EffectGen(), seed ^ 0x5EEDF00DCAFEull);
    Seeded() = true;
}

std::uint32_t Random::NextUInt() {
    if (!Seeded()) InitState(0);
    return Next(Gen());
}

float Random::EffectValue() {
    if (!Seeded()) InitState(0);
    return ToUnit(Next(EffectGen()));
}

float Random::EffectRange(float min, float max) {
    return InRange(EffectValue(), min, max);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps the widest range, 4294967295, from overflowing int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased for any span.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // For span 10 the threshold is 6, so low values 0 to 5 are drawn again. It is below span,
        // hence the cheaper test first.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    return ToUnit(NextUInt());
}

float Random::Range(float min, float max) {
    return InRange(value(), min, max);
}

Random::State Random::SaveState() {
    State out{};
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(i)] = Gen().s[i];
        out[static_cast<std::size_t>(i + 4)] = EffectGen().s[i];
    }
    return out;
}

void Random::RestoreState(const State& state) {
    for (int i = 0; i < 4; ++i) {
        Gen().s[i] = state[static_cast<std::size_t>(i)];
        EffectGen().s[i] = state[static_cast<std::size_t>(i + 4)];
    }
    // Otherwise the next draw would seed with 0 and overwrite the restored state.
    Seeded() = true;
}

}  // namespace engine
