#pragma once
// The navigation engine system of a runtime (Runtime::GetSystem<NavigationWorld>()): it owns the
// tiled mesh, the tile cache that obstacles carve and the crowd of agents. Once per frame, in
// OnUpdateEnd (after every Update), it applies obstacle changes to the mesh, hands out queued
// path requests and moves the crowd by the scaled frame time, writing the agents' transforms.
//
// Crowd cost is kept down the ways Detour offers: avoidance sampling matched to each agent's
// quality, avoidance re-planned for only part of the crowd each frame (every agent still moves
// every frame), new paths handed to the crowd at a bounded rate, and the crowd's proximity grid
// sized to the largest agent. A large crowd's per-agent work runs on worker threads
// (detail::Crowd), with the same result as on one.
#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

struct CrowdSettings {
    // An agent re-plans its avoidance every this many frames (1 = every frame). Agents are
    // spread over the frames so each frame does a share of the work.
    int avoidanceInterval = 2;
    // An agent shortcuts its path by line of sight (a ray cast along the mesh and a second
    // corner search) every this many frames, on a frame it does not re-plan its avoidance;
    // 0 = on every such frame. The pinned battles are fought with 0.
    int pathOptimizationInterval = 0;
    // New or changed destinations handed to the crowd per frame; the rest wait their turn.
    int maxPathRequestsPerFrame = 64;
    // A destination that moved less than this (world units) from the one the crowd is
    // following keeps the current path and only moves its end.
    float retargetThreshold = 0.5f;
    // ... or less than this share of the way still to go: a far target that moved a little
    // changes the end of the path, not its course, so a new search would find the same way.
    // 0 = the threshold alone (the pinned battles).
    float retargetFraction = 0.0f;
    // Agents whose remaining distance is below this stop when no stopping distance is set.
    float arriveEpsilon = 0.05f;
    // A large crowd spreads its per-agent work over the process's worker threads. Every
    // agent ends up in the same place either way; off, everything runs on the main thread.
    bool workerThreads = true;
};

class NavigationWorld final : public EngineSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    static NavigationWorld& Current();
    static NavigationWorld* TryCurrent();

    const CrowdSettings& crowdSettings() const { return _settings; }
    void setCrowdSettings(const CrowdSettings& value) { _settings = value; }

    void OnUpdateEnd() override;
    void OnSceneUnloading() override;

    bool hasMesh() const;
    int agentCount() const;     // agents in the crowd
    int obstacleCount() const;  // carves in the mesh
    int tileCount() const;
    // Crowd updates run so far.
    std::uint64_t updateCount() const;
    // Runs the per-frame update with an explicit time step (benchmarks, tools).
    void UpdateCrowd(float deltaSeconds);

    struct Impl;
    Impl& impl() { return *_impl; }

private:
    CrowdSettings _settings;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
