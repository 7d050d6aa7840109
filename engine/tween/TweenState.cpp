/*
 * Turns a local time into a shown state, for single tweens and for sequences. Render clamps the
 * time, waits out the delay, captures start values once and lets Locate find the loop and
 * position, then passes those to the virtual Seek and runs the update and completion callbacks
 * after it. A sequence's Seek moves its timeline from _shown to the new position and calls Render
 * on nested tweens with times relative to their own start. Callbacks can kill or re-render the
 * same tween, so killed and serial are checked again after them.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/tween/TweenState_impl.h"

namespace engine::detail {

void TweenState::SetTarget(Object* obj) {
    // Remembered apart from the reference, so TargetAlive can tell a tween that never had a target
    // from one whose target is gone.
    hasTarget = obj != nullptr;
    target = Ref<Object>(obj);
    targetAddress = obj;
}

int TweenState::EffectiveLoops() const {
    // An endless loop of zero length would never let a frame end.
    if (loops < 0 && duration <= 0) return 1;
    return loops == 0 ? 1 : loops;
}

double TweenState::Span() const {
    const int n = EffectiveLoops();
    if (n < 0) return kEndless;
    return delay + (duration > 0 ? duration * n : 0.0);
}

TweenState* TweenState::Root() {
    TweenState* t = this;
    while (t->parent) t = t->parent;
    return t;
}

float TweenState::EaseAt(double fraction) const {
    const auto t = static_cast<float>(fraction);
    if (customEase) return customEase(t);
    return Easing::Evaluate(ease, t, overshoot);
}

void TweenState::MarkKilled(TweenRegistry& registry) {
    killed = true;
    registry.Forget(handle);
}

TweenState::LoopPos TweenState::Locate(double s) const {
    const int n = EffectiveLoops();
    const double d = duration;
    if (d <= 0) return {n - 1, 0.0, n, true};
    if (n > 0 && s + kTweenEpsilon >= d * n) return {n - 1, d, n, true};
    const double whole = std::floor((s + kTweenEpsilon) / d);
    const int k = whole >= INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(whole);
    // The margin can round k up while s is still a hair short of the loop start, so the small
    // negative is clamped to 0.
    const double pos = std::clamp(s - k * d, 0.0, d);
    return {k, pos, k, false};
}

bool TweenState::Render(double t, bool fire) {
    const double span = Span();
    if (!(t > 0)) t = 0;
    if (t > span) t = span;
    // The first call must go on even at time 0, which equals the initial value of time.
    if (rendered && t == time) return true;
    // A Render started by a callback raises serial past this value, which is how Aborted detects
    // it.
    const std::uint32_t mine = ++serial;
    const int prevCompleted = completedLoops;
    const bool wasComplete = complete;
    time = t;
    rendered = true;

    if (t + kTweenEpsilon < delay) {
        // Nothing is shown during the delay, unless a sequence plays back into it: then the
        // start values come back.
        complete = false;
        completedLoops = 0;
        if (started) return Seek(LoopPos{}, prevCompleted, false, mine) && !Aborted(mine);
        return true;
    }
    if (!started) {
        started = true;
        Startup();
        if (Aborted(mine) || Root()->targetLost) return false;
    }
    if (fire && !startFired) {
        startFired = true;
        if (onStart) {
            Call(onStart);
            if (Aborted(mine)) return false;
        }
    }
    const LoopPos lp = Locate(std::max(0.0, t - delay));
    completedLoops = lp.completed;
    complete = lp.done;
    if (!Seek(lp, prevCompleted, fire, mine) || Aborted(mine)) return false;
    if (!fire) return true;
    if (onUpdate) {
        Call(onUpdate);
        if (Aborted(mine)) return false;
    }
    if (onStepComplete) {
        // A long frame can finish several loops, and each gets its own call.
        for (int c = prevCompleted; c < lp.completed; ++c) {
            Call(onStepComplete);
            if (Aborted(mine)) return false;
        }
    }
    if (complete && !wasComplete && onComplete) {
        Call(onComplete);
        if (Aborted(mine)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- sequences

bool SequenceState::TreeTargetGone() const {
    if (!TargetAlive()) return true;
    for (const Item& it : items)
        if (it.tween && it.tween->TreeTargetGone()) return true;
    return false;
}

void SequenceState::MarkKilled(TweenRegistry& registry) {
    TweenState::MarkKilled(registry);
    // Nested tweens lose their handles too; Kill runs OnKill for the root it was given, not for
    // them.
    for (Item& it : items)
        if (it.tween) it.tween->MarkKilled(registry);
}

void SequenceState::ShiftItems(double seconds) {
    for (Item& it : items) it.at += seconds;
}

double SequenceState::TimelineAt(int k, double pos) const {
    const double length = duration;
    // In a linear timeline of 2 s, 0.5 s into an odd Yoyo loop is position 1.5.
    const bool back = loopType == LoopType::Yoyo && (k & 1);
    if (ease == Ease::Linear && !customEase) return back ? length - pos : pos;
    if (length <= 0) return 0;
    double f = pos / length;
    if (back) f = 1.0 - f;
    return length * EaseAt(f);
}

void SequenceState::RewindItems() {
    // Latest first, so that where steps share a property the earliest step's start wins.
    for (std::size_t i = items.size(); i-- > 0;) {
        Item& it = items[i];
        if (it.tween) {
            if (it.tween->rendered) it.tween->Render(0, false);
        } else {
            it.passed = false;
        }
    }
    _shown = 0;
}

bool SequenceState::RenderItems(double from, double to, bool fire, std::uint32_t mine) {
    if (to >= from) {
        for (Item& it : items) {
            if (to + kTweenEpsilon < it.at) break;  // sorted: the rest is later still
            if (it.tween) {
                it.tween->Render(to - it.at, fire);
            } else if (!it.passed) {
                it.passed = true;
                if (fire && it.callback) it.callback();
            }
            // The nested Render's result is ignored; a target lost inside it shows up as the flag
            // on the root.
            if (Aborted(mine) || Root()->targetLost) return false;
        }
    } else {
        // Playing back: latest first, and only what was reached before.
        for (std::size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            if (it.tween) {
                if (!it.tween->rendered) continue;
                it.tween->Render(std::max(0.0, to - it.at), fire);
            } else if (it.passed && to + kTweenEpsilon < it.at) {
                it.passed = false;
                if (fire && it.callback) it.callback();
            }
            if (Aborted(mine) || Root()->targetLost) return false;
        }
    }
    return true;
}

bool SequenceState::Seek(const LoopPos& lp, int prevCompleted, bool fire, std::uint32_t mine) {
    if (!_sorted) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.at < b.at; });
        _sorted = true;
    }
    const bool yoyo = loopType == LoopType::Yoyo;
    const double target = TimelineAt(lp.k, lp.pos);
    if (lp.completed < prevCompleted) {
        // Back across the start of a loop (Restart/Rewind): replay the values silently from the
        // beginning rather than unwinding loop by loop.
        RewindItems();
        // When a 1 s Restart timeline goes from three completed loops back to one at 0.2, this
        // plays to 1 and rewinds, and the call below plays to 0.2.
        for (int c = 0; c < lp.completed; ++c) {
            const double end = TimelineAt(c, duration);
            if (!RenderItems(_shown, end, false, mine)) return false;
            _shown = end;
            if (!yoyo) RewindItems();
        }
        if (!RenderItems(_shown, target, false, mine)) return false;
        _shown = target;
        return true;
    }
    // Finish every loop this frame passed the end of, then play into the current one.
    for (int c = prevCompleted; c < lp.completed; ++c) {
        const double end = TimelineAt(c, duration);
        if (!RenderItems(_shown, end, fire, mine)) return false;
        _shown = end;
        // Going from 0.9 to 2.25 in a three-loop, 1 s Restart timeline finishes loops 0 and 1,
        // rewinds after each, then plays from 0 to 0.25. The final loop isn't rewound, so its end
        // state stays shown.
        const bool another = c + 1 < lp.completed || !lp.done;
        if (another && !yoyo) RewindItems();
    }
    if (!lp.done) {
        if (!RenderItems(_shown, target, fire, mine)) return false;
        _shown = target;
    }
    return true;
}

}  // namespace engine::detail
