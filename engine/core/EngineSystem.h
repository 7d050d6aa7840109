#pragma once
// A service that the runtime drives at fixed points of the frame: input, physics, navigation,
// tweens, rendering, audio. Systems are owned by the runtime (Runtime::GetSystem<T>() creates one
// on first use), so each runtime — each test — has its own.
//
// Frame order: OnFrameBegin (input) → start pass → fixed steps [OnFixedStepBegin (physics),
// FixedUpdate, OnFixedStepEnd (triggers)] → Update → OnUpdateEnd → timed sequences and delayed
// calls → OnBeforeLateUpdate (tweens) → LateUpdate → OnRender → end-of-frame destruction →
// scene load → OnFrameEnd.
namespace engine {

class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}
    virtual void OnFixedStepBegin(float /*fixedDeltaSeconds*/) {}
    virtual void OnFixedStepEnd(float /*fixedDeltaSeconds*/) {}
    virtual void OnUpdateEnd() {}
    virtual void OnBeforeLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    // Before the objects of the old scene are destroyed by a scene load.
    virtual void OnSceneUnloading() {}
};

}  // namespace engine
