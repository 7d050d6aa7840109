#pragma once
// A handle to a timeline of tweens, intervals and callbacks that plays as one tween: it loops,
// eases (its timeline; Linear by default), pauses and dies as a whole. Create one with
// DOTween::Sequence(), fill it in the frame you create it, and it starts on its own:
//
//   Sequence s = DOTween::Sequence();
//   s.Append(DOScale(t, 1.2f, 0.1f)).Append(DOScale(t, 0.9f, 0.12f)).Append(DOScale(t, 1.f, 0.1f));
//   s.AppendCallback([this] { Landed(); });
//
// Timing: Append places a tween at the current end of the timeline, Join at the start of the
// last thing added, Insert at a given time; the sequence's length is the end of its last item.
// A frame that finishes one step carries its overshoot into the next, so the three steps above
// end together at 0.32 s: on the 20th frame at 1/60 s (see Tween.h for when elapsed starts).
// Each nested tween reads its start value when the timeline reaches it. Callbacks run when the
// timeline passes their time (at time 0: on the first frame), in time order with the tweens;
// on a Yoyo loop playing back they run again as it passes them backwards.
// Tweens added become the sequence's: their own handles stay readable (IsActive, Elapsed) but
// controls and timing setters on them are refused; killing the sequence kills them. If a nested
// tween's target is destroyed, the whole sequence is killed. A sequence can only be added to,
// and only be nested, before it has played its first frame; refused calls log a line.
#include <functional>
#include <string>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    // An empty handle: inactive, every call does nothing.
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& Prepend(Tween tween);  // at 0, moving everything else later by its length
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The Tween setters, returning the sequence so chains can go on adding.
    Sequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetEase(Ease ease, float overshoot) {
        Tween::SetEase(ease, overshoot);
        return *this;
    }
    Sequence& SetEase(EaseFunction curve) {
        Tween::SetEase(std::move(curve));
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    // Incremental plays like Restart for a sequence.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetUpdate(bool unscaledTime) {
        Tween::SetUpdate(unscaledTime);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill = true) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& SetId(std::string id) {
        Tween::SetId(std::move(id));
        return *this;
    }
    Sequence& SetId(int id) {
        Tween::SetId(id);
        return *this;
    }
    Sequence& SetTarget(Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnStart(std::function<void()> cb) {
        Tween::OnStart(std::move(cb));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> cb) {
        Tween::OnUpdate(std::move(cb));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> cb) {
        Tween::OnStepComplete(std::move(cb));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> cb) {
        Tween::OnComplete(std::move(cb));
        return *this;
    }
    Sequence& OnKill(std::function<void()> cb) {
        Tween::OnKill(std::move(cb));
        return *this;
    }
    Sequence& Pause() {
        Tween::Pause();
        return *this;
    }
    Sequence& Play() {
        Tween::Play();
        return *this;
    }

private:
    friend struct detail::TweenAccess;
    explicit Sequence(std::uint64_t handle) : Tween(handle) {}
};

}  // namespace engine
