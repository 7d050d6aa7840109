#pragma once
// A handle to a tween: a value animated from where it is to an end value over time, on the
// engine's TweenManager. The manager owns the tween; the game keeps this small handle (a number),
// which stays safe to use after the tween is gone: it then reads as inactive and every call on it
// does nothing. Tweens start playing on their own; the fluent setters configure them in the frame
// they are created:
//
//   DOMove(transform, target, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { Arrived(); });
//   Tween::To([this] { return _speed; }, [this](float v) { _speed = v; }, 0.f, 1.5f).SetTarget(this);
//
// When a tween runs (at a fixed frame time dt):
//   - Tweens advance in the frame's tween phase (after Update, timed sequences and delayed calls,
//     before LateUpdate), by Time::deltaTime, or Time::unscaledDeltaTime with SetUpdate(true).
//   - Elapsed time starts counting on the first tween phase after creation, which adds that
//     frame's whole delta: a tween created before the tween phase of frame 1 (outside a frame, in
//     Update or in a timed sequence of frame 1) shows elapsed = dt in frame 1, 2 dt in frame 2 and
//     so on. One created later in a frame (LateUpdate, or inside a tween callback) first advances
//     in the next frame.
//   - Elapsed time is kept in double and never quantised: frame n shows the value at elapsed
//     n * dt - delay, eased, and the tween reaches its exact end value in the first frame where
//     elapsed >= delay + duration * loops (with a 1e-7 s margin for float frame times). So at
//     dt = 1/60 s, 0.1 s ends in frame 6, 0.5 s in frame 30, 0.32 s in frame 20 (20/60 >= 0.32 >
//     19/60). The time a frame overshoots the end of a loop, or of a step in a sequence, carries
//     into the next one; a frame landing exactly on a loop's end already shows the next loop's
//     start (Restart) or turning point (Yoyo).
//   - The delay runs once, before the first loop; nothing is touched during it. Start values
//     are read when the delay has run out (for a tween in a sequence: when the sequence reaches
//     it), so a tween that follows another on the same property starts where that one ended.
//   - With the time scale at 0 scaled tweens stand still; unscaled ones run on.
// Targets: a tween made by a shortcut (DOMove, DOFade, ...) holds its target as an engine::Ref and
// checks it every frame and before every write; once the object is destroyed the tween is killed
// (no OnComplete) and never touches it. Tween::To holds whatever the getter and setter capture:
// link it with SetTarget(owner) so it dies with its owner.
// Callbacks may create, complete or kill any tween, themselves included.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

namespace engine {

class Object;
class Sequence;
namespace detail {
struct TweenAccess;
}

// How loops after the first play: from the start again, back and forth (odd loops play
// backwards, so an even count ends where it began), or each loop continuing from the last end
// (Incremental; quaternion rotations, punches, shakes and sequences play it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    // An empty handle: inactive, every call does nothing.
    Tween() = default;

    // A tween of any property through a getter and a setter. The value type is the getter's
    // return type: float (or double), int (rounded half to even), Vector2, Vector3 or Color.
    // The getter is called once, when the tween starts (after its delay); the setter every frame.
    template <class Getter, class Setter, class V>
    static Tween To(Getter getter, Setter setter, V endValue, float durationSeconds);

    // Curve of every loop (default OutQuad; a sequence's own timeline defaults to Linear).
    Tween& SetEase(Ease ease);
    // overshoot: how far the Back curves swing past the ends (default 1.70158).
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetEase(EaseFunction curve);
    // seconds before the first loop. Refused (log line) once the tween started or was nested.
    Tween& SetDelay(float seconds);
    // loops: total number of plays, -1 endless (0 counts as 1). Refused once started or nested.
    // Endless loops are not allowed inside a sequence (they play once there).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: run on the unscaled clock (menus while the game is paused). Only the outermost
    // sequence's clock counts for nested tweens.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value (rotations: added Euler angles). Refused
    // once the start value was read.
    Tween& SetRelative(bool relative = true);
    // false keeps a finished tween alive (to Restart it); it must then be killed. Default true.
    Tween& SetAutoKill(bool autoKill = true);
    // An id for DOTween::Kill(id) and friends.
    Tween& SetId(std::string id);
    Tween& SetId(int id);
    // Links the tween to an object: killed when the object is destroyed, found by
    // DOTween::Kill(target). Shortcuts set their target themselves.
    Tween& SetTarget(Object* target);

    // OnStart: once, when it first plays after its delay (again after Restart).
    // OnUpdate: every frame the tween moves, after the value was written.
    // OnStepComplete: after each finished loop (once per loop, even if a frame finishes several).
    // OnComplete: when the last loop finishes (never for endless loops, never when killed).
    // OnKill: when it is killed, by any means (auto-kill after completing included). Tweens
    //   inside a sequence die with it without an OnKill of their own; the sequence's runs.
    // In one frame they run in this order: OnStart, OnUpdate, OnStepComplete, OnComplete, OnKill.
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Controls. A tween inside a sequence is controlled through its sequence: these are refused
    // on it with a log line.
    Tween& Pause();
    Tween& Play();
    Tween& TogglePause();
    // Back to the start values and playing again (with the delay, unless includeDelay is false).
    // Needs the tween alive: after completing, only with SetAutoKill(false).
    Tween& Restart(bool includeDelay = true);
    // Back to the start values, paused.
    Tween& Rewind(bool includeDelay = true);
    // Jumps to the end value, firing OnUpdate/OnStepComplete/OnComplete, and auto-kills.
    // No effect on endless loops.
    void Complete();
    // Stops the tween where it is: no OnComplete. With complete = true (finite loops) it first
    // jumps to the end value and fires OnComplete.
    void Kill(bool complete = false);

    // Alive: not killed (and, with auto-kill, not finished).
    bool IsActive() const;
    // Alive, not paused, not finished (a tween in its delay is playing).
    bool IsPlaying() const;
    // Finished and still alive: only seen with SetAutoKill(false), or inside a running sequence.
    bool IsComplete() const;
    // Seconds played, without the delay: over all loops, or within the current loop.
    double Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinity for endless loops). Sequences: their length.
    double Duration(bool includeLoops = true) const;
    double Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    std::uint64_t handle() const { return _handle; }
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& other) const { return _handle == other._handle; }

protected:
    explicit Tween(std::uint64_t handle) : _handle(handle) {}
    std::uint64_t _handle = 0;

private:
    friend struct detail::TweenAccess;
    static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                         float durationSeconds);
    static Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                       float durationSeconds);
    static Tween ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                           Vector2 endValue, float durationSeconds);
    static Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                           Vector3 endValue, float durationSeconds);
    static Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                         float durationSeconds);
};

template <class Getter, class Setter, class V>
Tween Tween::To(Getter getter, Setter setter, V endValue, float durationSeconds) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return ToFloat([g = std::move(getter)]() mutable { return static_cast<float>(g()); },
                       [s = std::move(setter)](float v) mutable { s(v); }, static_cast<float>(endValue),
                       durationSeconds);
    } else if constexpr (std::is_same_v<T, int>) {
        return ToInt(std::move(getter), std::move(setter), static_cast<int>(endValue), durationSeconds);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return ToVector2(std::move(getter), std::move(setter), Vector2(endValue), durationSeconds);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return ToVector3(std::move(getter), std::move(setter), Vector3(endValue), durationSeconds);
    } else if constexpr (std::is_same_v<T, Color>) {
        return ToColor(std::move(getter), std::move(setter), Color(endValue), durationSeconds);
    } else {
        static_assert(!sizeof(T), "Tween::To animates float, double, int, Vector2, Vector3 or Color");
    }
}

}  // namespace engine
