#pragma once
// The physics engine system of a runtime (Runtime::GetSystem<PhysicsWorld>()): it owns the
// simulated world, steps it at the start of each fixed step (before FixedUpdate) and raises
// trigger enter events at the end of the fixed step (after FixedUpdate). Game code uses the
// Physics queries and the components; this class is the engine side.
#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current runtime's world (created on first use).
    static PhysicsWorld& Current();
    // The current runtime's world if it exists already, else null (used while tearing down).
    static PhysicsWorld* TryCurrent();

    void OnFrameBegin() override;
    void OnFixedStepBegin(float fixedDeltaSeconds) override;
    void OnFixedStepEnd(float fixedDeltaSeconds) override;
    void OnUpdateEnd() override;
    void OnBeforeLateUpdate() override;
    void OnRender() override;
    void OnFrameEnd() override;

    // Colliders and bodies currently in the world.
    int colliderCount() const;
    int bodyCount() const;
    // Fixed steps simulated so far.
    std::uint64_t stepCount() const;
    // Whether large syncs and steps share their per-body work out to the worker pool (on by
    // default). The world ends up the same either way.
    bool workerThreads() const;
    void setWorkerThreads(bool on);

    struct Impl;
    Impl& impl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
