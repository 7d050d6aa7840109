// The mixer's cost per block as voices pile up, and the cost of synthesizing every sound at
// start-up. A block is what SDL asks for per callback (1024 frames, 23 ms at 44.1 kHz); the
// mixer keeps up while one block takes well under those 23 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/battle/SoundSynth.h"

namespace {
using namespace engine;
using toyfront::SoundKind;
using toyfront::SoundSynth;

// N looping 22050 Hz sounds at a pitch that is not a whole ratio, so every frame interpolates.
void BM_MixBlock(benchmark::State& state) {
    Runtime rt;
    auto& audio = rt.GetSystem<AudioSystem>();
    auto clip = SoundSynth::Make(SoundKind::TankEngineLoop);
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        s->setClip(clip);
        s->setLoop(true);
        s->setPitch(0.8f + 0.01f * static_cast<float>(i % 40));
        s->setVolume(1.f / static_cast<float>(voices));
        s->Play();
    }
    constexpr int kBlock = 1024;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        audio.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock * voices);  // voice-frames
    state.counters["blocks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(16)->Arg(64)->Arg(256);

void BM_SynthesizeEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (SoundKind k : SoundSynth::Kinds()) benchmark::DoNotOptimize(SoundSynth::Make(k));
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
