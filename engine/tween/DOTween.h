#pragma once
// The tween system's front door: creates sequences and acts on many tweens at once, by target
// (the object a shortcut animates, or SetTarget's) or by id (SetId). Only outermost tweens are
// matched: a tween inside a sequence goes with its sequence. Every call works on the current
// runtime and does nothing (returning 0 / false) without one.
//
// Including this header brings in the whole tween API: Tween, Sequence, the transform shortcuts
// (DOMove, DORotate, DOScale, ...) and the property shortcuts (DOFade, DOCounter, DOText, ...).
#include <string>

#include "engine/tween/Easing.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

class DOTween {
public:
    // A new empty sequence, playing from the next tween phase (fill it before then).
    static engine::Sequence Sequence();

    // Kill returns how many tweens it killed; complete = true jumps them to their end first.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int KillAll(bool complete = false);
    // Jump to the end (finite loops only); returns how many.
    static int Complete(const Object* target);
    static int Complete(const std::string& id);
    static int Pause(const Object* target);
    static int Pause(const std::string& id);
    static int Play(const Object* target);
    static int Play(const std::string& id);
    // Whether some alive tween has this target / id (playing, paused or finished but kept).
    static bool IsTweening(const Object* target);
    static bool IsTweening(const std::string& id);
    // Alive outermost tweens, and those of them playing.
    static int TotalActiveTweens();
    static int TotalPlayingTweens();
};

// transform->DOKill() of the original style: kills the tweens whose target is target.
inline int DOKill(const Object* target, bool complete = false) {
    return DOTween::Kill(target, complete);
}

}  // namespace engine
