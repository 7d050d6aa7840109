#pragma once
// Makes an interface element pulse: while enabled, its opacity group fades from where it is to
// minAlpha and back, for ever. The battle map menu stops it with KillTween when its marker has
// done its job.
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace toyfront {

class Blinding : public engine::Behaviour {
public:
    float minAlpha = 0.5f;
    float duration = 1.f;  // seconds of game time from full to minAlpha
    engine::CanvasGroup* cg = nullptr;
    engine::Tween tween;

    void Awake() override;
    // Restarts the blink: a second enable leaves one blink running, from alpha 1.
    void OnEnable() override;
    // Stops a running blink at once (without completing it) and shows the element fully.
    void KillTween();
};

}  // namespace toyfront
