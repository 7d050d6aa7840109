// One crowd update of 200, 1,000 and 2,000 agents in two teams chasing random enemies on a
// 100 x 100 field with obstacles: through our NavMeshAgents (NavigationWorld::UpdateCrowd, our
// crowd on worker threads or on one) and through a bare DetourCrowd with its default settings
// on the same mesh, driven the same way.
//
// A third argument of 1 scales the field with the crowd (100 x 100 at 1,000 agents) so the
// density stays the same: that separates our per-agent cost from the effect of crowding.
//
// Driving: every agent chases one enemy of the other team and is sent to that enemy's current
// position every 10 frames (agents spread over the frames), and picks a new random enemy every
// 3 seconds. 30 frames run before timing so the first paths are out of the way; each timed
// iteration is one frame of 1/60 s (the destination calls of that frame plus the update).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld_impl.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSide = 100.0f;
constexpr int kWarmup = 30;
constexpr int kRetargetFrames = 10;
constexpr int kRepickFrames = 180;

struct Field {
    Runtime rt;
    std::vector<Vector3> spawns;
    std::vector<int> team;
    std::mt19937 rng{99};

    // side: the field's edge in world units; obstacles and spawn areas scale with it.
    Field(int agents, float side) {
        Log::setLevel(LogLevel::Warning);
        const float k = side / 100.0f;
        GameObject* ground = GameObject::Create("ground");
        ground->setLayer(LayerMask::NameToLayer("Terrain"));
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({side, 1, side});
        std::uniform_real_distribution<float> pos(-45.0f * k, 45.0f * k);
        const int rocks = static_cast<int>(40.0f * k * k);
        for (int i = 0; i < rocks; ++i) {
            GameObject* rock = GameObject::Create("rock");
            rock->setLayer(LayerMask::NameToLayer("Obstacle"));
            rock->transform()->setPosition({pos(rng), 1.0f, pos(rng)});
            rock->AddComponent<BoxCollider>()->setSize({3, 2, 3});
        }
        NavMeshBuilder::Build(NavMeshBuildSettings());
        std::uniform_real_distribution<float> away(15.0f * k, 45.0f * k);
        for (int i = 0; i < agents; ++i) {
            const int t = i % 2;
            team.push_back(t);
            spawns.push_back({t ? away(rng) : -away(rng), 0.0f, pos(rng)});
        }
    }
    int PickEnemy(int i) {
        std::uniform_int_distribution<int> any(0, static_cast<int>(team.size()) / 2 - 1);
        return any(rng) * 2 + (1 - team[static_cast<std::size_t>(i)]);  // the other parity is the other team
    }
};

float SideFor(const benchmark::State& state) {
    if (state.range(2) == 0) return kSide;
    return kSide * std::sqrt(static_cast<float>(state.range(0)) / 1000.0f);
}

void BM_OurCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Field field(n, SideFor(state));
    CrowdSettings settings;
    settings.avoidanceInterval = static_cast<int>(state.range(1));
    settings.workerThreads = state.range(3) != 0;
    NavigationWorld::Current().setCrowdSettings(settings);
    std::vector<NavMeshAgent*> agents;
    std::vector<int> enemy;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("unit");
        go->transform()->setPosition(field.spawns[static_cast<std::size_t>(i)]);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    for (int i = 0; i < n; ++i) enemy.push_back(field.PickEnemy(i));
    NavigationWorld& nav = NavigationWorld::Current();
    int frame = 0;
    auto step = [&] {
        for (int i = 0; i < n; ++i) {
            if ((frame + i) % kRepickFrames == 0) enemy[static_cast<std::size_t>(i)] = field.PickEnemy(i);
            if ((frame + i) % kRetargetFrames == 0)
                agents[static_cast<std::size_t>(i)]->SetDestination(
                    agents[static_cast<std::size_t>(enemy[static_cast<std::size_t>(i)])]->nextPosition());
        }
        nav.UpdateCrowd(kDt);
        ++frame;
    };
    for (int i = 0; i < kWarmup; ++i) step();
    for (auto _ : state) step();
    state.counters["agents"] = nav.agentCount();
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A bare crowd's agent of radius 0.5 at 3.5 m/s: neighbours and walls within queryRadii radii.
dtCrowdAgentParams BareAgent(float queryRadii, int updateFlags, int avoidanceType) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * queryRadii;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = static_cast<unsigned char>(updateFlags);
    p.obstacleAvoidanceType = static_cast<unsigned char>(avoidanceType);
    p.separationWeight = 2.0f;
    return p;
}

void BM_BareDetourCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Field field(n, SideFor(state));
    dtNavMesh* mesh = NavigationWorld::Current().impl().data->mesh.get();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(n, 0.5f, mesh);
    // Detour's own example agent: every update flag, the default (adaptive 7 x 2 x 5) avoidance.
    const dtCrowdAgentParams p =
        BareAgent(12.0f,
                  DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION,
                  3);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float* ext = crowd->getQueryHalfExtents();
    std::vector<int> idx, enemy;
    for (int i = 0; i < n; ++i) {
        dtPolyRef ref = 0;
        float at[3];
        query->findNearestPoly(&field.spawns[static_cast<std::size_t>(i)].x, ext, filter, &ref, at);
        idx.push_back(crowd->addAgent(at, &p));
    }
    for (int i = 0; i < n; ++i) enemy.push_back(field.PickEnemy(i));
    int frame = 0;
    auto step = [&] {
        for (int i = 0; i < n; ++i) {
            if ((frame + i) % kRepickFrames == 0) enemy[static_cast<std::size_t>(i)] = field.PickEnemy(i);
            if ((frame + i) % kRetargetFrames == 0) {
                const float* target =
                    crowd->getAgent(idx[static_cast<std::size_t>(enemy[static_cast<std::size_t>(i)])])->npos;
                dtPolyRef ref = 0;
                float at[3];
                query->findNearestPoly(target, ext, filter, &ref, at);
                if (ref) crowd->requestMoveTarget(idx[static_cast<std::size_t>(i)], ref, at);
            }
        }
        crowd->update(kDt, nullptr);
        ++frame;
    };
    for (int i = 0; i < kWarmup; ++i) step();
    for (auto _ : state) step();
    state.counters["agents"] = crowd->getAgentCount();
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    dtFreeCrowd(crowd);
}

// What a crowd could gain from threads: the same agents split into several bare DetourCrowds by
// spawn order (both teams in each), each crowd updated on its own thread over the one shared mesh
// (Detour's mesh is read-only while crowds run; each crowd has its own query), or all of them on
// one thread. Agents of different crowds neither see nor avoid each other, so the split also
// thins each crowd out: the one-thread rows show that part, the ratio of the two rows what the
// threads add. It measures Detour's per-agent work on several cores, not a crowd that could
// replace ours.
void BM_SplitDetourCrowds(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int parts = static_cast<int>(state.range(1));
    const bool threaded = state.range(3) != 0;
    Field field(n, SideFor(state));
    dtNavMesh* mesh = NavigationWorld::Current().impl().data->mesh.get();
    // Our agents' query range and flags, avoidance preset 0.
    const dtCrowdAgentParams p = BareAgent(
        4.0f,
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION,
        0);
    struct Part {
        dtCrowd* crowd = nullptr;
        std::vector<int> members;  // field agent ids, in crowd index order
        std::vector<int> enemy;    // a member of the same crowd, of the other team
    };
    std::vector<Part> part(static_cast<std::size_t>(parts));
    // The field's agents alternate teams; a part takes them by pairs, so its members alternate too.
    for (int i = 0; i < n; ++i) part[static_cast<std::size_t>((i / 2) % parts)].members.push_back(i);
    for (Part& pt : part) {
        pt.crowd = dtAllocCrowd();
        pt.crowd->init(static_cast<int>(pt.members.size()), 0.5f, mesh);
        const dtNavMeshQuery* query = pt.crowd->getNavMeshQuery();
        for (int id : pt.members) {
            dtPolyRef ref = 0;
            float at[3];
            query->findNearestPoly(&field.spawns[static_cast<std::size_t>(id)].x,
                                   pt.crowd->getQueryHalfExtents(), pt.crowd->getFilter(0), &ref, at);
            pt.crowd->addAgent(at, &p);
        }
        pt.enemy.assign(pt.members.size(), 0);
    }
    const auto pick = [&](const Part& pt, std::size_t k) {
        // A member of the other parity is of the other team.
        std::uniform_int_distribution<std::size_t> any(0, pt.members.size() / 2 - 1);
        return static_cast<int>(any(field.rng) * 2 + (1 - k % 2));
    };
    for (Part& pt : part)
        for (std::size_t k = 0; k < pt.members.size(); ++k) pt.enemy[k] = pick(pt, k);
    int frame = 0;
    const auto drive = [&](Part& pt) {
        const dtNavMeshQuery* query = pt.crowd->getNavMeshQuery();
        for (std::size_t k = 0; k < pt.members.size(); ++k) {
            if ((frame + static_cast<int>(k)) % kRetargetFrames != 0) continue;
            const float* target = pt.crowd->getAgent(pt.enemy[k])->npos;
            dtPolyRef ref = 0;
            float at[3];
            query->findNearestPoly(target, pt.crowd->getQueryHalfExtents(), pt.crowd->getFilter(0), &ref, at);
            if (ref) pt.crowd->requestMoveTarget(static_cast<int>(k), ref, at);
        }
        pt.crowd->update(kDt, nullptr);
    };
    const auto step = [&] {
        for (Part& pt : part)
            for (std::size_t k = 0; k < pt.members.size(); ++k)
                if ((frame + static_cast<int>(k)) % kRepickFrames == 0) pt.enemy[k] = pick(pt, k);
        if (threaded) {
            std::vector<std::thread> threads;
            for (std::size_t t = 1; t < part.size(); ++t) threads.emplace_back([&, t] { drive(part[t]); });
            drive(part[0]);
            for (std::thread& t : threads) t.join();
        } else {
            for (Part& pt : part) drive(pt);
        }
        ++frame;
    };
    for (int i = 0; i < kWarmup; ++i) step();
    for (auto _ : state) step();
    state.counters["agents"] = n;
    state.counters["per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (Part& pt : part) dtFreeCrowd(pt.crowd);
}

}  // namespace

// Arguments: agents, (unused), constant density.
BENCHMARK(BM_BareDetourCrowd)
    ->Args({200, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({2000, 0, 0})
    ->Args({200, 0, 1})
    ->Args({2000, 0, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
// Arguments: agents, frames between an agent's avoidance re-plans (2 is the default; 1 shows what
// the lower rate saves), constant density, worker threads (1: a crowd of 128 or more spreads its
// stages over the shared pool, as in the game; 0: all on the calling thread). Wall time, since
// the work is on several threads.
BENCHMARK(BM_OurCrowd)
    ->Args({200, 2, 0, 1})
    ->Args({1000, 2, 0, 1})
    ->Args({2000, 2, 0, 1})
    ->Args({1000, 2, 0, 0})
    ->Args({2000, 2, 0, 0})
    ->Args({1000, 1, 0, 1})
    ->Args({200, 2, 1, 1})
    ->Args({2000, 2, 1, 1})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Arguments: agents, crowds, constant density, one thread per crowd (0: all on one thread, which
// shows what the split alone saves: each crowd sees fewer neighbours). One crowd is the bare crowd
// with our agents' settings.
BENCHMARK(BM_SplitDetourCrowds)
    ->Args({2000, 1, 0, 0})
    ->Args({2000, 2, 0, 0})
    ->Args({2000, 2, 0, 1})
    ->Args({2000, 4, 0, 0})
    ->Args({2000, 4, 0, 1})
    ->Args({2000, 8, 0, 0})
    ->Args({2000, 8, 0, 1})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
