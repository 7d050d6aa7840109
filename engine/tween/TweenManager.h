#pragma once
// The engine system that owns and advances every tween of a runtime, in the frame's tween phase
// (OnBeforeLateUpdate: after Update, timed sequences and delayed calls, before LateUpdate).
// Game code rarely touches it directly: the shortcuts, Tween::To and DOTween reach it through
// Runtime::Current().GetSystem<TweenManager>(). Tweens survive scene loads like any tween without
// a target; those whose targets the load destroys are killed on the next frame.
#include <memory>

#include "engine/core/EngineSystem.h"

namespace engine {

namespace detail {
class TweenRegistry;
}

class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;

    void OnBeforeLateUpdate() override;

    // Tweens alive (playing, paused, in their delay or finished without auto-kill); a sequence
    // counts as one.
    int activeCount() const;

    // The tween objects themselves; for engine_tween's own code.
    detail::TweenRegistry& registry() { return *_registry; }

private:
    std::unique_ptr<detail::TweenRegistry> _registry;
};

}  // namespace engine
