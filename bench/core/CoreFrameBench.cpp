// Engine overhead of one frame: 10,000 behaviours with an Update and 10,000 timed sequences that
// are waiting, the load of a large sandbox battle before any game logic.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
struct Ticker : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};
struct Waiter : Behaviour {
    Coroutine Wait() {
        for (;;) co_await WaitForSeconds(1000.f);
    }
    void Start() override { StartCoroutine(Wait()); }
};

void BM_FrameWithUpdatesAndWaitingSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("unit");
        go->AddComponent<Ticker>();
        go->AddComponent<Waiter>();
    }
    rt.RunFrames(2);  // every Start has run, every sequence waits
    for (auto _ : state) rt.Step(1.f / 60.f);
    state.counters["behaviours"] = n;
    state.counters["sequences"] = static_cast<double>(rt.runningCoroutineCount());
}
BENCHMARK(BM_FrameWithUpdatesAndWaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Runtime rt;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            GameObject* go = GameObject::Create("shell");
            go->AddComponent<Ticker>();
            Object::Destroy(go);
        }
        rt.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
