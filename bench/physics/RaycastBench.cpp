// 10,000 ray casts against 2,000 unit-sized colliders: through Physics::Raycast and through
// Bullet's rayTest with its ClosestRayResultCallback on the very same world, so the difference
// is what our layer in between costs (layer test at query time, hit conversion).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld_impl.h"

namespace {

using namespace engine;

constexpr int kColliders = 2000;
constexpr int kRays = 10000;
constexpr float kField = 100.0f;
constexpr float kReach = 40.0f;

// Both benchmarks cast the same rays into this one scene. The generator has a fixed seed, so
// adding or reordering a draw changes every position and ray after it, and results no longer
// compare with earlier runs. The Runtime is a member, so it exists before the constructor body
// creates objects and lives as long as the scene.
struct Scene {
    Runtime rt;
    std::vector<Vector3> origins, directions;
    Scene() {
        Log::setLevel(LogLevel::Warning);
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> pos(-kField * 0.5f, kField * 0.5f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        GameObject* ground = GameObject::Create("ground");
        ground->setLayer(LayerMask::NameToLayer("Terrain"));
        // A box 1 high centred at -0.5 has its top at y = 0, the level the unit boxes centred at
        // 0.5 stand on.
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({kField, 1, kField});
        // Soldiers (capsules) and vehicles (boxes) on the Bot layer, scenery on RaycastObjects.
        for (int i = 0; i < kColliders; ++i) {
            GameObject* go = GameObject::Create("unit");
            // In each four, i = 0 is a scenery box, 2 a Bot box, 1 and 3 Bot capsules: 500, 500
            // and 1,000 in all.
            go->setLayer(LayerMask::NameToLayer(i % 4 == 0 ? "RaycastObjects" : "Bot"));
            go->transform()->setPosition({pos(rng), 0.5f, pos(rng)});
            go->transform()->setEulerAngles({0, unit(rng) * 360.0f, 0});
            if (i % 2) {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->setRadius(0.3f);
                c->setHeight(1.0f);
            } else {
                go->AddComponent<BoxCollider>()->setSize({1, 1, 1});
            }
        }
        // No frame is stepped here, so the poses set above must be handed to physics before the
        // first ray.
        Physics::SyncTransforms();
        for (int i = 0; i < kRays; ++i) {
            // Braces evaluate the three draws left to right; a parenthesised call would leave
            // their order to the compiler.
            origins.push_back({pos(rng), 0.5f + unit(rng), pos(rng)});
            const float a = unit(rng) * 6.2831853f;
            // Rays run level or slightly down: one starting at 0.5 with the steepest slope, 0.05,
            // meets the ground after about 10 units, well inside kReach.
            directions.push_back(Vector3(std::cos(a), -0.05f * unit(rng), std::sin(a)).normalized());
        }
    }
};

// Built on the first call and kept until exit, so repeated runs of the benchmark functions don't
// fill the world again.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_OurRaycast(benchmark::State& state) {
    Scene& s = TheScene();
    const int mask = static_cast<int>(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        // Restarted each pass, so the counter reports the hits of one pass, however many
        // iterations run.
        hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i)
            if (Physics::Raycast(s.origins[static_cast<std::size_t>(i)],
                                 s.directions[static_cast<std::size_t>(i)], &hit, kReach, mask))
                ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    // Inverted rate, thus time per ray: a 5 ms pass over 10,000 rays shows as 500 ns.
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(kRays),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OurRaycast)->Arg(LayerMask::kDefaultRaycastLayers)->Arg(1 << 9)->Unit(benchmark::kMillisecond);

void BM_BulletRayTest(benchmark::State& state) {
    Scene& s = TheScene();
    // Fetched after TheScene(), which creates the Runtime and the colliders.
    btDiscreteDynamicsWorld& world = PhysicsWorld::Current().impl().world;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            const Vector3& o = s.origins[static_cast<std::size_t>(i)];
            // rayTest takes two end points; a unit direction times kReach covers the same segment
            // as our call.
            const Vector3 e = o + s.directions[static_cast<std::size_t>(i)] * kReach;
            const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
            // Fresh for each ray, because the callback keeps the closest hit so far and would
            // carry it into the next.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // Our objects sit on broadphase groups of our own: the raw call names every group
            // in both directions, or Bullet's default filter would skip static objects.
            cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
            cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
            world.rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(kRays),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
