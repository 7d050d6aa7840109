// Building the navigation mesh of a 200 x 200 location: a rolling height field with a pond,
// rocks (Obstacle) and walkable props (RaycastObjects), at the default build settings. A first
// build voxelises (argument 0); a later build of the same location in the process reuses the
// voxelised tiles (argument 1), as the second and later battles on a location do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace {

using namespace engine;

void BM_BuildLocation(benchmark::State& state) {
    const bool reuse = state.range(0) != 0;
    Log::setLevel(LogLevel::Warning);
    Runtime rt;
    constexpr int kRes = 129;
    constexpr float kSize = 200.0f;
    GameObject* terrain = GameObject::Create("terrain");
    terrain->setLayer(LayerMask::NameToLayer("Terrain"));
    terrain->transform()->setPosition({-kSize * 0.5f, 0, -kSize * 0.5f});
    std::vector<float> heights;
    for (int z = 0; z < kRes; ++z)
        for (int x = 0; x < kRes; ++x)
            heights.push_back(1.5f * std::sin(static_cast<float>(x) * 0.11f) *
                              std::cos(static_cast<float>(z) * 0.07f));
    terrain->AddComponent<TerrainCollider>()->SetHeights(kRes, kRes, heights, kSize, kSize);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
    auto block = [&](const char* layer, const Vector3& at, const Vector3& size) {
        GameObject* go = GameObject::Create(layer);
        go->setLayer(LayerMask::NameToLayer(layer));
        go->transform()->setPosition(at);
        go->transform()->setEulerAngles({0, pos(rng), 0});
        go->AddComponent<BoxCollider>()->setSize(size);
    };
    for (int i = 0; i < 120; ++i) block("Obstacle", {pos(rng), 1.0f, pos(rng)}, {2.5f, 3.0f, 2.5f});
    for (int i = 0; i < 40; ++i) block("RaycastObjects", {pos(rng), 0.2f, pos(rng)}, {6.0f, 0.6f, 3.0f});
    block("Water", {30, -0.5f, 30}, {30, 1.0f, 20});
    NavMeshBuildSettings settings;
    NavMeshBuilder::ForgetEarlierBuilds();
    if (reuse && !NavMeshBuilder::Build(settings)) state.SkipWithError("build failed");
    for (auto _ : state) {
        if (!reuse) NavMeshBuilder::ForgetEarlierBuilds();
        if (!NavMeshBuilder::Build(settings)) state.SkipWithError("build failed");
    }
    state.counters["tiles"] = NavigationWorld::Current().tileCount();
}
BENCHMARK(BM_BuildLocation)->ArgName("reuse")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
