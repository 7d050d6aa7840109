/*
 * Turns calls on a tween handle into reads and writes of the tween state it stands for. Factories
 * wrap a getter, a setter and an end value in a new state and register it, which yields the
 * handle. Settings, controls and queries resolve that handle anew on each call, so a dead tween
 * makes them do nothing or return a neutral value. Two gates narrow access: timing settings need a
 * tween that has neither rendered nor been nested, and controls need one without a parent.
 * Completing and killing are passed on to the registry.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenState_impl.h"

namespace engine {

namespace {
using detail::TweenState;

// The pointer is meant for the current call only: callbacks may kill a tween, so resolve the
// handle again rather than keep the result.
TweenState* Get(std::uint64_t handle) {
    return detail::ResolveTween(handle);
}

// Timing is fixed once a tween has played a frame or belongs to a sequence (whose length was
// measured when it was added).
TweenState* Unlocked(std::uint64_t handle, const char* what) {
    TweenState* s = Get(handle);
    if (!s) return nullptr;
    // A parent locks the timing even before the first frame, because a later change would no
    // longer match the length the sequence measured.
    if (s->rendered || s->parent) {
        Log::Warning(what, " ignored: the tween has already started or belongs to a sequence");
        return nullptr;
    }
    return s;
}

// Controls act on the outermost tween only.
TweenState* Controllable(std::uint64_t handle, const char* what) {
    TweenState* s = Get(handle);
    if (!s) return nullptr;
    // Unlike Unlocked, this lets a tween through after it has rendered: pausing or killing a
    // running tween is the normal case.
    if (s->parent) {
        Log::Warning(what, " ignored: the tween belongs to a sequence; control the sequence instead");
        return nullptr;
    }
    return s;
}

// Shared factory behind the typed To functions. The getter is only stored here, not called, so the
// start value is still open when the tween is registered. Ownership of the state moves into
// RegisterTween, so st must not be used afterwards.
template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, T endValue, float duration,
                const char* what) {
    auto st = std::make_unique<detail::ValueState<T>>();
    st->getter = std::move(getter);
    st->setter = std::move(setter);
    st->endSetting = endValue;
    return detail::TweenAccess::MakeTween(detail::RegisterTween(std::move(st), duration, nullptr, what));
}
}  // namespace

Tween Tween::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                     float durationSeconds) {
    // The public setter takes its value by copy while the state stores one taking const T&, so a
    // small lambda adapts the signature. The other typed factories do the same.
    return MakeValue<float>(
        std::move(getter), [s = std::move(setter)](const float& v) { s(v); }, endValue, durationSeconds,
        "Tween::To");
}
Tween Tween::ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                   float durationSeconds) {
    return MakeValue<int>(
        std::move(getter), [s = std::move(setter)](const int& v) { s(v); }, endValue, durationSeconds,
        "Tween::To");
}
Tween Tween::ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                       float durationSeconds) {
    return MakeValue<Vector2>(
        std::move(getter), [s = std::move(setter)](const Vector2& v) { s(v); }, endValue, durationSeconds,
        "Tween::To");
}
Tween Tween::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                       float durationSeconds) {
    return MakeValue<Vector3>(
        std::move(getter), [s = std::move(setter)](const Vector3& v) { s(v); }, endValue, durationSeconds,
        "Tween::To");
}
Tween Tween::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                     float durationSeconds) {
    return MakeValue<Color>(
        std::move(getter), [s = std::move(setter)](const Color& v) { s(v); }, endValue, durationSeconds,
        "Tween::To");
}

// ---------------------------------------------------------------- settings

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* s = Get(_handle)) {
        s->ease = ease;
        // Also drops an overshoot set earlier: SetEase(Ease::OutBack, 3.f) followed by
        // SetEase(Ease::OutBack) is back at the default swing.
        s->overshoot = Easing::kDefaultOvershoot;
        // A curve from an earlier call must go, so that the last SetEase call wins.
        s->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenState* s = Get(_handle)) {
        s->ease = ease;
        // NaN or infinity would spread into the eased values, so either falls back to the default.
        s->overshoot = std::isfinite(overshoot) ? overshoot : Easing::kDefaultOvershoot;
        s->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
    // Leaves ease and overshoot as they were. An empty function stores the same empty customEase
    // as the preset overloads do.
    if (TweenState* s = Get(_handle)) s->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* s = Unlocked(_handle, "SetDelay")) s->delay = detail::CheckedSeconds(seconds, "SetDelay");
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenState* s = Unlocked(_handle, "SetLoops")) {
        // Normalises the count: -5 becomes -1 (endless), 0 becomes 1, and 3 stays 3.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
        // A sequence has no single end value to continue from, so Incremental is stored as
        // Restart.
        if (type == LoopType::Incremental && s->kind == TweenState::Kind::Sequence)
            s->loopType = LoopType::Restart;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenState* s = Get(_handle)) s->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenState* s = Get(_handle)) {
        // Tests started rather than rendered: during the delay the start value is still unread, so
        // the offset mode can still change when SetDelay and SetLoops are already refused.
        if (s->started)
            Log::Warning("SetRelative ignored: the tween has already read its start value");
        else
            s->relative = relative;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenState* s = Get(_handle)) s->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    // Text and number ids share one field, so setting either kind replaces the other.
    if (TweenState* s = Get(_handle)) s->id = std::move(id);
    return *this;
}

Tween& Tween::SetId(int id) {
    if (TweenState* s = Get(_handle)) s->id = id;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (TweenState* s = Get(_handle)) s->SetTarget(target);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // One slot per event: a second OnStart replaces the first callback instead of adding to it.
    // The other events work alike.
    if (TweenState* s = Get(_handle)) s->onStart = detail::MakeCallback(std::move(callback));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenState* s = Get(_handle)) s->onUpdate = detail::MakeCallback(std::move(callback));
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenState* s = Get(_handle)) s->onStepComplete = detail::MakeCallback(std::move(callback));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* s = Get(_handle)) s->onComplete = detail::MakeCallback(std::move(callback));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenState* s = Get(_handle)) s->onKill = detail::MakeCallback(std::move(callback));
    return *this;
}

// ---------------------------------------------------------------- controls

Tween& Tween::Pause() {
    if (TweenState* s = Controllable(_handle, "Pause")) s->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (TweenState* s = Controllable(_handle, "Play")) s->paused = false;
    return *this;
}

Tween& Tween::TogglePause() {
    if (TweenState* s = Controllable(_handle, "TogglePause")) s->paused = !s->paused;
    return *this;
}

Tween& Tween::Restart(bool includeDelay) {
    if (TweenState* s = Controllable(_handle, "Restart")) {
        // Cleared before rendering so that OnStart can fire again on the new run.
        s->startFired = false;
        s->paused = false;
        // State time includes the delay, so time 0 replays it and time delay skips it. With a
        // delay of 0.5 s, Render(0.5) lands directly on the start of the first loop.
        s->Render(includeDelay ? 0.0 : s->delay, false);
    }
    return *this;
}

Tween& Tween::Rewind(bool includeDelay) {
    if (TweenState* s = Controllable(_handle, "Rewind")) {
        s->startFired = false;
        // Same jump as Restart, but left paused; OnStart is armed again for the next Play.
        s->paused = true;
        s->Render(includeDelay ? 0.0 : s->delay, false);
    }
    return *this;
}

void Tween::Complete() {
    if (TweenState* s = Controllable(_handle, "Complete")) {
        // Without a current registry the call has no effect.
        if (detail::TweenRegistry* r = detail::CurrentRegistry(false)) r->Complete(s);
    }
}

void Tween::Kill(bool complete) {
    if (TweenState* s = Controllable(_handle, "Kill")) {
        if (detail::TweenRegistry* r = detail::CurrentRegistry(false)) r->Kill(s, complete);
    }
}

// ---------------------------------------------------------------- queries

bool Tween::IsActive() const {
    return Get(_handle) != nullptr;
}

bool Tween::IsPlaying() const {
    TweenState* s = Get(_handle);
    // Pausing acts on the outermost tween, so the root's flag is read, not the nested tween's own.
    // Completion is checked on both: a nested tween may finish while its sequence still runs.
    return s && !s->Root()->paused && !s->complete && !s->Root()->complete;
}

bool Tween::IsComplete() const {
    TweenState* s = Get(_handle);
    return s && s->complete;
}

double Tween::Elapsed(bool includeLoops) const {
    TweenState* s = Get(_handle);
    if (!s) return 0;
    // Clamped because time minus delay is negative while waiting: time 0.3 with delay 0.5 gives 0,
    // and time 1.2 gives 0.7 s played.
    const double played = std::max(0.0, s->time - s->delay);
    if (includeLoops) return played;
    // Locate maps the total played time to a position within the current loop.
    return s->Locate(played).pos;
}

double Tween::Duration(bool includeLoops) const {
    TweenState* s = Get(_handle);
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    const int n = s->EffectiveLoops();
    // A negative count means endless and must not be multiplied, as it would give a negative
    // length. Otherwise 0.5 s with 3 loops gives 1.5 s; the delay is not included.
    return n < 0 ? detail::kEndless : s->duration * n;
}

double Tween::Delay() const {
    TweenState* s = Get(_handle);
    return s ? s->delay : 0;
}

int Tween::Loops() const {
    TweenState* s = Get(_handle);
    // Reports the count actually played, which can differ from the one set: an endless tween plays
    // once inside a sequence. 0 is returned only for a dead handle, since SetLoops stores 0 as 1.
    return s ? s->EffectiveLoops() : 0;
}

int Tween::CompletedLoops() const {
    TweenState* s = Get(_handle);
    return s ? s->completedLoops : 0;
}

}  // namespace engine
