/*
 * Counts nested freezes in a per-runtime system, so that only the outermost Freeze and Release
 * pair saves and restores the time scale. Each Freeze needs one Release.
 */
#include "game/panels/PromotionPause.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace toyfront {

namespace {

struct PauseState final : engine::EngineSystem {
    int depth = 0;
    float saved = 1.f;
};

PauseState& State() {
    return engine::Runtime::Current().GetSystem<PauseState>();
}

}  // namespace

void PromotionPause::Freeze() {
    PauseState& s = State();
    // From scale 0.5, two Freezes save 0.5 once; the first Release leaves 0, the second restores
    // 0.5.
    if (s.depth++ == 0) s.saved = engine::Time::timeScale();
    engine::Time::setTimeScale(0);
}

void PromotionPause::Release() {
    if (!engine::Runtime::TryCurrent()) return;  // the runtime is going: nothing to give back
    PauseState& s = State();
    if (s.depth == 0) return;
    if (--s.depth == 0) engine::Time::setTimeScale(s.saved);
}

int PromotionPause::depth() {
    return State().depth;
}

}  // namespace toyfront
