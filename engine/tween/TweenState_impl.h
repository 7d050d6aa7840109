#pragma once
// Private to engine_tween: the tween objects the manager owns. Game code never sees these; it
// holds Tween / Sequence handles, which find their state by a never-reused number, so a handle
// that outlives its tween simply finds nothing.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Time comparisons absorb the rounding of summing float frame times in double (the runtime's own
// waits use the same margin), so a 0.5 s tween at 1/60 s frames ends on frame 30, not 31.
inline constexpr double kTweenEpsilon = 1e-7;
inline constexpr double kEndless = std::numeric_limits<double>::infinity();

class TweenRegistry;
class SequenceState;

using TweenIdValue = std::variant<std::monostate, int, std::string>;

// Shared so that a call keeps the callable alive even if it replaces its own slot, while a
// mutable lambda keeps its state from call to call.
using TweenCallback = std::shared_ptr<std::function<void()>>;
inline TweenCallback MakeCallback(std::function<void()> fn) {
    return fn ? std::make_shared<std::function<void()>>(std::move(fn)) : nullptr;
}
inline void Call(const TweenCallback& cb) {
    if (TweenCallback keep = cb) (*keep)();
}

class TweenState {
public:
    enum class Kind { Value, Sequence };
    explicit TweenState(Kind k) : kind(k) {}
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    const Kind kind;
    std::uint64_t handle = 0;
    SequenceState* parent = nullptr;  // the sequence that owns it, if nested

    // Settings.
    double duration = 0;  // one loop, seconds (a sequence: the length of its timeline)
    double delay = 0;     // seconds, once before the first loop
    int loops = 1;        // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::kDefaultOvershoot;
    EaseFunction customEase;
    bool unscaled = false, relative = false, autoKill = true, paused = false;
    TweenIdValue id;
    bool hasTarget = false;
    Ref<Object> target;
    const Object* targetAddress = nullptr;  // for Kill(target); compared, never dereferenced
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Play state.
    double time = 0;  // local time including the delay, within [0, Span()]
    int completedLoops = 0;
    std::uint32_t serial = 0;  // bumps on every Render: lets an outer Render see it was overtaken
    bool rendered = false;     // Render has run at least once (the tween is locked from then on)
    bool started = false;      // start values captured (first reached the end of its delay)
    bool startFired = false;   // OnStart ran for this run
    bool complete = false;
    bool killed = false;
    bool targetLost = false;  // on the root: a target in this tree is gone, the manager kills it

    void SetTarget(Object* obj);
    int EffectiveLoops() const;
    double Span() const;  // delay + duration * loops; kEndless for endless loops
    TweenState* Root();
    bool Aborted(std::uint32_t s) const { return killed || serial != s; }
    float EaseAt(double fraction) const;
    bool TargetAlive() const { return !hasTarget || target.get() != nullptr; }
    void LoseTarget() { Root()->targetLost = true; }
    virtual bool TreeTargetGone() const { return !TargetAlive(); }
    // Marks this tween (and anything nested in it) dead and forgets its handles.
    virtual void MarkKilled(TweenRegistry& registry);

    struct LoopPos {
        int k = 0;          // loop being shown
        double pos = 0;     // seconds into that loop
        int completed = 0;  // loops finished
        bool done = false;  // every loop finished
    };
    LoopPos Locate(double playSeconds) const;

    // Shows the state at local time t (clamped to the span). fire runs the callbacks. Returns
    // false when a callback killed or re-rendered this tween: the caller stops touching it.
    bool Render(double t, bool fire);

protected:
    virtual void Startup() {}
    virtual bool Seek(const LoopPos& lp, int prevCompleted, bool fire, std::uint32_t mySerial) = 0;
};

// ---------------------------------------------------------------- value tweens

inline float LerpValue(float a, float b, float e) {
    return e == 1.f ? b : a + (b - a) * e;
}
inline int LerpValue(int a, int b, float e) {
    if (e == 1.f) return b;
    return static_cast<int>(std::nearbyint(a + (static_cast<double>(b) - a) * e));
}
inline Vector2 LerpValue(const Vector2& a, const Vector2& b, float e) {
    return e == 1.f ? b : Vector2(LerpValue(a.x, b.x, e), LerpValue(a.y, b.y, e));
}
inline Vector3 LerpValue(const Vector3& a, const Vector3& b, float e) {
    return e == 1.f ? b : Vector3::LerpUnclamped(a, b, e);
}
inline Color LerpValue(const Color& a, const Color& b, float e) {
    return e == 1.f ? b : Color::LerpUnclamped(a, b, e);
}
inline Quaternion LerpValue(const Quaternion& a, const Quaternion& b, float e) {
    return e == 1.f ? b : Quaternion::SlerpUnclamped(a, b, e);
}

template <class T>
T AddValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Quaternion>)
        return a * b;  // turn by b from the start
    else
        return a + b;
}

template <class T>
class ValueState final : public TweenState {
public:
    ValueState() : TweenState(Kind::Value) {}

    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endSetting{};
    // Replace the plain rules (end, or start + end when relative / start + change * e) for
    // rotations, look-at, punch and shake.
    std::function<T(const T& start)> resolveEnd;
    std::function<T(const T& start, const T& end, float e)> evaluate;
    T startValue{}, endValue{};

protected:
    void Startup() override {
        if (!TargetAlive()) {
            LoseTarget();
            return;
        }
        startValue = getter ? getter() : T{};
        if (resolveEnd)
            endValue = resolveEnd(startValue);
        else
            endValue = relative ? AddValue(startValue, endSetting) : endSetting;
    }

    bool Seek(const LoopPos& lp, int /*prevCompleted*/, bool /*fire*/, std::uint32_t /*mySerial*/) override {
        if (!TargetAlive()) {
            LoseTarget();
            return false;
        }
        double f = duration > 0 ? lp.pos / duration : 1.0;
        if (loopType == LoopType::Yoyo && (lp.k & 1)) f = 1.0 - f;  // odd loops play backwards
        const float e = EaseAt(f);
        T a = startValue, b = endValue;
        if constexpr (!std::is_same_v<T, Quaternion>) {
            if (loopType == LoopType::Incremental && lp.k > 0 && !evaluate) {
                const T change = b - a;
                a = a + change * lp.k;
                b = b + change * lp.k;
            }
        }
        if (setter) setter(evaluate ? evaluate(a, b, e) : LerpValue(a, b, e));
        return true;
    }
};

// ---------------------------------------------------------------- sequences

class SequenceState final : public TweenState {
public:
    SequenceState() : TweenState(Kind::Sequence) { ease = Ease::Linear; }

    struct Item {
        double at = 0;                      // seconds into the timeline
        std::unique_ptr<TweenState> tween;  // a nested tween, or
        std::function<void()> callback;     // a callback
        bool passed = false;                // callback: the timeline is at or past `at`
    };
    std::vector<Item> items;  // sorted by `at` (insertion order among equals) when it first plays
    double lastInsert = 0;    // where Join puts the next tween

    bool TreeTargetGone() const override;
    void MarkKilled(TweenRegistry& registry) override;
    // Shifts everything already placed later by seconds (the Prepend operations).
    void ShiftItems(double seconds);

protected:
    bool Seek(const LoopPos& lp, int prevCompleted, bool fire, std::uint32_t mySerial) override;

private:
    bool RenderItems(double from, double to, bool fire, std::uint32_t mySerial);
    void RewindItems();
    double TimelineAt(int k, double pos) const;
    bool _sorted = false;
    double _shown = 0;  // timeline position last shown
};

// ---------------------------------------------------------------- the manager's side

class TweenRegistry {
public:
    TweenRegistry() = default;
    TweenRegistry(const TweenRegistry&) = delete;
    TweenRegistry& operator=(const TweenRegistry&) = delete;

    // Takes a new root tween; returns its handle number.
    std::uint64_t Add(std::unique_ptr<TweenState> tween);
    TweenState* Find(std::uint64_t handle) const;
    void Forget(std::uint64_t handle) { _byHandle.erase(handle); }

    // Kills a root tween; with complete (finite loops only) it first jumps to the end, firing
    // OnComplete. OnKill runs last.
    void Kill(TweenState* root, bool complete);
    // Jumps a root tween to its end (no effect on endless loops) and auto-kills it.
    void Complete(TweenState* root);
    // Moves a root tween that has not started yet out of the update list, for a sequence to own.
    std::unique_ptr<TweenState> TakeRoot(TweenState* tween);

    // The frame's tween phase.
    void Update();

    // Roots that are alive (not killed), in creation order; a snapshot of handles, so callers
    // can run operations that create or kill tweens while walking it.
    std::vector<std::uint64_t> LiveRoots() const;
    int liveCount() const;

    std::uint32_t NextShakeSeed() { return ++_shakeSeed * 2654435761u; }

private:
    void Compact();
    std::vector<std::unique_ptr<TweenState>> _roots;  // null where a tween moved into a sequence
    std::unordered_map<std::uint64_t, TweenState*> _byHandle;
    bool _updating = false;
    std::uint32_t _shakeSeed = 0;
};

// The registry of the current runtime's TweenManager (created on demand with create); null when
// there is no runtime (or, without create, no manager yet).
TweenRegistry* CurrentRegistry(bool create);
TweenState* ResolveTween(std::uint64_t handle);
// Registers a new root tween with a checked duration (what names the call, for log lines).
// Returns 0, with a log line, when there is no runtime.
std::uint64_t RegisterTween(std::unique_ptr<TweenState> tween, double durationSeconds, Object* target,
                            const char* what);
// Non-negative, finite seconds; logs and returns 0 otherwise.
double CheckedSeconds(double seconds, const char* what);

struct TweenAccess {
    static Tween MakeTween(std::uint64_t handle) { return Tween(handle); }
    static Sequence MakeSequence(std::uint64_t handle);
};

}  // namespace engine::detail
