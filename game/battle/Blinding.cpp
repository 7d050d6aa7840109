/*
 * Pulses a CanvasGroup's alpha with an endlessly looping tween that OnEnable starts and KillTween
 * ends.
 */
#include "game/battle/Blinding.h"

#include "engine/core/GameObject.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace toyfront {

void Blinding::Awake() {
    cg = GetComponent<engine::CanvasGroup>();
}

void Blinding::OnEnable() {
    KillTween();
    if (!cg) return;
    tween = engine::DOFade(cg, minAlpha, duration).SetLoops(-1, engine::LoopType::Yoyo);
}

void Blinding::KillTween() {
    // With no blink running, the alpha is left as it is.
    if (!tween.IsActive()) return;
    tween.Kill(false);
    tween = engine::Tween();
    if (cg) cg->setAlpha(1.f);
}

}  // namespace toyfront
