/*
 * Synthesizes three one-shot or looping clips as sample buffers. Each maker mixes its layers into
 * a zeroed buffer, evens out the level with Normalize and then moves the buffer into an AudioClip.
 * Register runs the makers and puts the results under the paths that the rest of the game loads
 * them by.
 */
#include "game/plugins/PluginSounds.h"

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthBlocks.h"
#include "engine/core/Resources.h"

namespace toyfront {

namespace s = engine::synth;

std::shared_ptr<engine::AudioClip> PluginSounds::MakeWhirr() {
    // Half a second holding a whole number of clicks, so the loop's seam is one more click.
    constexpr int kClicks = 12;
    // 12 clicks at 24 per second give 0.5 s; the float divisor keeps this from being an integer
    // division.
    const int n = s::Samples(kClicks / kWhirrClicksPerSecond);
    s::Buf out(static_cast<std::size_t>(n), 0.f);
    s::Rng rng(0x5713);
    // Integer division can drop up to eleven samples, which only lengthen the gap after the last
    // click.
    const int period = n / kClicks;
    // Clicks come about 42 ms apart and the longer of the two layers lasts 20 ms, so each click
    // ends before the next begins.
    for (int c = 0; c < kClicks; ++c) {
        // A pawl snapping over a peg: a bright crack over a short woody knock.
        const s::Buf crack = s::Crack(s::Samples(0.012), rng, 2500.f, 0.0025f);
        const s::Buf knock = s::Band(s::Samples(0.02), rng, 900.f, 4.f, 0.0005f, 0.005f);
        s::Add(out, crack, 0.7f, c * period, true);
        s::Add(out, knock, 0.45f, c * period, true);
    }
    // The air of the turning disc under the clicks.
    s::Buf air = s::Band(n, rng, 1400.f, 0.8f, 0.0f, 100.f);
    s::Add(out, air, 0.06f, 0, true);
    s::Normalize(out, 0.8f);
    return engine::AudioClip::Create("WheelWhirr", std::move(out), 1, s::kSampleRate);
}

std::shared_ptr<engine::AudioClip> PluginSounds::MakeCoins() {
    s::Buf out(static_cast<std::size_t>(s::Samples(1.1)), 0.f);
    const std::array<s::Step, 5> steps{
        {{84, 0, 1}, {88, 0.5f, 1}, {91, 1, 1}, {96, 1.5f, 2}, {100, 1.5f, 2}}};
    s::AddNotes(out, steps, s::Timbre::Bell, 0.5f, 0.12, false);
    s::Rng rng(0xC015);
    // Four short cracks, at 0, 0.06, 0.12 and 0.18 s, roughen the start of the bell notes.
    for (int i = 0; i < 4; ++i)
        s::Add(out, s::Crack(s::Samples(0.03), rng, 5000.f, 0.006f), 0.25f, s::Samples(0.06 * i));
    s::Normalize(out, 0.8f);
    // Fading after Normalize keeps the tail's drop to silence out of the level calculation.
    s::FadeOut(out, 0.05);
    return engine::AudioClip::Create("WheelCoins", std::move(out), 1, s::kSampleRate);
}

std::shared_ptr<engine::AudioClip> PluginSounds::MakeDailyChime() {
    s::Buf out(static_cast<std::size_t>(s::Samples(1.4)), 0.f);
    const std::array<s::Step, 4> pluck{{{72, 0, 1}, {76, 1, 1}, {79, 2, 1}, {84, 3, 3}}};
    s::AddNotes(out, pluck, s::Timbre::Pluck, 0.55f, 0.11, false);
    // The bell pair enters with the last plucked note: all three carry 3 as their second value.
    const std::array<s::Step, 2> bell{{{84, 3, 4}, {91, 3, 4}}};
    s::AddNotes(out, bell, s::Timbre::Bell, 0.35f, 0.11, false);
    s::Normalize(out, 0.8f);
    s::FadeOut(out, 0.05);
    return engine::AudioClip::Create("DailyReward", std::move(out), 1, s::kSampleRate);
}

void PluginSounds::Register() {
    // Function-local statics are built on the first call only; later calls register the same clips
    // again, so a new runtime gets them without another synthesis.
    static const auto whirr = MakeWhirr();
    static const auto coins = MakeCoins();
    static const auto chime = MakeDailyChime();
    engine::Resources::Register<engine::AudioClip>(kWheelWhirr, whirr);
    engine::Resources::Register<engine::AudioClip>(kWheelCoins, coins);
    engine::Resources::Register<engine::AudioClip>(kDailyReward, chime);
}

}  // namespace toyfront
