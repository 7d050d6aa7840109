/*
 * Offers bulk control and queries over the current registry's outermost tweens. Each call except
 * Sequence(), which registers a new empty sequence, pairs a predicate (by target, string id, int
 * id or state) with an operation and hands both to one shared walk. The number returned is how
 * many tweens matched, not how many changed state.
 */
#include "engine/tween/DOTween.h"

#include <variant>

#include "engine/tween/TweenState_impl.h"

namespace engine {

namespace {
using detail::TweenState;

// Runs op on every alive outermost tween matching pred; returns how many matched. Works on a
// snapshot of handles, so op (and the callbacks it fires) may create or kill tweens freely.
template <class Pred, class Op>
int ForEachMatch(Pred pred, Op op) {
    detail::TweenRegistry* r = detail::CurrentRegistry(false);
    if (!r) return 0;
    int n = 0;
    for (std::uint64_t h : r->LiveRoots()) {
        TweenState* s = r->Find(h);
        // The handle is looked up again at its turn because an earlier op may have ended this
        // tween. Tweens with a parent are skipped, so a target used only by a tween nested in a
        // sequence matches nothing and Kill(target) returns 0 for it.
        if (!s || s->parent || !pred(*s)) continue;
        // Counted before op runs, since op may end the tween; s is not touched afterwards.
        ++n;
        op(*r, s);
    }
    return n;
}

// A null target matches nothing, so Kill(nullptr) does not sweep up tweens that have no target.
// The recorded address alone is not enough: target.get() must still yield that same object.
auto ByTarget(const Object* target) {
    return [target](const TweenState& s) {
        return target && s.hasTarget && s.targetAddress == target && s.target.get() == target;
    };
}
// Holds id by reference, so the predicate must not outlive the caller's string. Ids match by type
// as well as value: "7" does not find a tween whose id is the int 7.
auto ById(const std::string& id) {
    return [&id](const TweenState& s) {
        const auto* v = std::get_if<std::string>(&s.id);
        return v && *v == id;
    };
}
auto ByIntId(int id) {
    return [id](const TweenState& s) {
        const auto* v = std::get_if<int>(&s.id);
        return v && *v == id;
    };
}
auto Killer(bool complete) {
    return [complete](detail::TweenRegistry& r, TweenState* s) { r.Kill(s, complete); };
}
void Completer(detail::TweenRegistry& r, TweenState* s) {
    r.Complete(s);
}
// Sets only the root's own flag; a tween already paused still counts as a match.
void Pauser(detail::TweenRegistry&, TweenState* s) {
    s->paused = true;
}
void Player(detail::TweenRegistry&, TweenState* s) {
    s->paused = false;
}
void Nothing(detail::TweenRegistry&, TweenState*) {}
}  // namespace

engine::Sequence DOTween::Sequence() {
    return detail::TweenAccess::MakeSequence(
        detail::RegisterTween(std::make_unique<detail::SequenceState>(), 0, nullptr, "DOTween::Sequence"));
}

int DOTween::Kill(const Object* target, bool complete) {
    return ForEachMatch(ByTarget(target), Killer(complete));
}
int DOTween::Kill(const std::string& id, bool complete) {
    return ForEachMatch(ById(id), Killer(complete));
}
int DOTween::Kill(int id, bool complete) {
    return ForEachMatch(ByIntId(id), Killer(complete));
}
int DOTween::KillAll(bool complete) {
    return ForEachMatch([](const TweenState&) { return true; }, Killer(complete));
}
int DOTween::Complete(const Object* target) {
    return ForEachMatch(ByTarget(target), Completer);
}
int DOTween::Complete(const std::string& id) {
    return ForEachMatch(ById(id), Completer);
}
int DOTween::Pause(const Object* target) {
    return ForEachMatch(ByTarget(target), Pauser);
}
int DOTween::Pause(const std::string& id) {
    return ForEachMatch(ById(id), Pauser);
}
int DOTween::Play(const Object* target) {
    return ForEachMatch(ByTarget(target), Player);
}
int DOTween::Play(const std::string& id) {
    return ForEachMatch(ById(id), Player);
}
// Paused tweens count too, as the predicate looks only at the target.
bool DOTween::IsTweening(const Object* target) {
    return ForEachMatch(ByTarget(target), Nothing) > 0;
}
bool DOTween::IsTweening(const std::string& id) {
    return ForEachMatch(ById(id), Nothing) > 0;
}
int DOTween::TotalActiveTweens() {
    return ForEachMatch([](const TweenState&) { return true; }, Nothing);
}
// With two roots, one of them paused, this gives 1 while TotalActiveTweens() gives 2.
int DOTween::TotalPlayingTweens() {
    return ForEachMatch([](const TweenState& s) { return !s.paused && !s.complete; }, Nothing);
}

}  // namespace engine
