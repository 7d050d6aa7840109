/*
 * Keeps root tweens alive and moves them on once per frame. RegisterTween hands a new tween to the
 * current runtime's registry, which owns it in a list and maps its number to it; ResolveTween
 * turns that number back into the object. Killing only marks a tween and drops its number, while
 * the object stays in the list until Compact runs at either end of Update, so a callback can kill
 * the very tween that is calling it.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenState_impl.h"

namespace engine {

TweenManager::TweenManager() : _registry(std::make_unique<detail::TweenRegistry>()) {}
// Defaulted here because unique_ptr needs the complete TweenRegistry to delete it, and the header
// only declares it.
TweenManager::~TweenManager() = default;

void TweenManager::OnBeforeLateUpdate() {
    _registry->Update();
}

int TweenManager::activeCount() const {
    return _registry->liveCount();
}

namespace detail {

namespace {
// Handle numbers are unique across runtimes too, so a handle kept from an earlier runtime (an
// earlier test) can never name a tween of the current one.
std::atomic<std::uint64_t> g_nextHandle{0};
}  // namespace

std::uint64_t TweenRegistry::Add(std::unique_ptr<TweenState> tween) {
    // Incrementing first makes 1 the first number, which leaves 0 free to mean no tween.
    const std::uint64_t h = ++g_nextHandle;
    tween->handle = h;
    _byHandle[h] = tween.get();
    _roots.push_back(std::move(tween));
    return h;
}

TweenState* TweenRegistry::Find(std::uint64_t handle) const {
    if (handle == 0) return nullptr;
    auto it = _byHandle.find(handle);
    return it == _byHandle.end() ? nullptr : it->second;
}

void TweenRegistry::Kill(TweenState* root, bool complete) {
    if (!root || root->killed) return;
    // Endless loops are excluded because their Span() is infinite, and a finished tween isn't
    // played to its end again.
    if (complete && !root->complete && root->EffectiveLoops() > 0) {
        root->Render(root->Span(), true);
        if (root->killed) return;  // a callback killed it already, OnKill included
    }
    // Marked before OnKill runs, so a Kill from inside that callback returns at once and the
    // handle no longer resolves.
    root->MarkKilled(*this);
    Call(root->onKill);
}

void TweenRegistry::Complete(TweenState* root) {
    if (!root || root->killed || root->EffectiveLoops() < 0) return;
    if (!root->complete) root->Render(root->Span(), true);
    // Render may have stopped on a lost target rather than finished, and that ends the tween even
    // with autoKill off.
    if (!root->killed && (root->targetLost || (root->complete && root->autoKill))) Kill(root, false);
}

std::unique_ptr<TweenState> TweenRegistry::TakeRoot(TweenState* tween) {
    for (std::size_t i = _roots.size(); i-- > 0;)
        if (_roots[i].get() == tween) return std::move(_roots[i]);  // leaves null; Compact drops it
    return nullptr;
}

void TweenRegistry::Update() {
    // A callback that got back in here would otherwise compact the list and free a tween still
    // rendering.
    if (_updating) return;
    _updating = true;
    Compact();
    // Tweens created by callbacks during this pass land beyond n: they first move next frame.
    const std::size_t n = _roots.size();
    // Indexing survives the list growing under a callback, which could invalidate iterators.
    for (std::size_t i = 0; i < n; ++i) {
        TweenState* t = _roots[i].get();
        if (!t || t->killed) continue;
        // Tested before the pause check, so paused and finished tweens also go when a target in
        // their tree is gone.
        if (t->TreeTargetGone()) {
            Kill(t, false);
            continue;
        }
        if (t->paused || t->complete) continue;
        const double dt = t->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        t->Render(t->time + dt, true);
        if (t->killed) continue;
        if (t->targetLost || (t->complete && t->autoKill)) Kill(t, false);
    }
    _updating = false;
    Compact();
}

void TweenRegistry::Compact() {
    // Only here, between passes, are tween objects freed: no Render is running on them.
    _roots.erase(std::remove_if(_roots.begin(), _roots.end(),
                                [](const std::unique_ptr<TweenState>& t) { return !t || t->killed; }),
                 _roots.end());
}

std::vector<std::uint64_t> TweenRegistry::LiveRoots() const {
    std::vector<std::uint64_t> out;
    for (const auto& t : _roots)
        if (t && !t->killed) out.push_back(t->handle);
    return out;
}

int TweenRegistry::liveCount() const {
    int n = 0;
    for (const auto& t : _roots)
        if (t && !t->killed) ++n;
    return n;
}

TweenRegistry* CurrentRegistry(bool create) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    TweenManager* m = create ? &rt->GetSystem<TweenManager>() : rt->FindSystem<TweenManager>();
    return m ? &m->registry() : nullptr;
}

TweenState* ResolveTween(std::uint64_t handle) {
    if (handle == 0) return nullptr;
    TweenRegistry* r = CurrentRegistry(false);
    return r ? r->Find(handle) : nullptr;
}

double CheckedSeconds(double seconds, const char* what) {
    // Written as a negated comparison so that NaN is refused along with negatives.
    if (!(seconds >= 0) || std::isinf(seconds)) {
        Log::Warning(what, ": ", seconds, " s is not a usable time; using 0");
        return 0;
    }
    return seconds;
}

std::uint64_t RegisterTween(std::unique_ptr<TweenState> tween, double durationSeconds, Object* target,
                            const char* what) {
    TweenRegistry* r = CurrentRegistry(true);
    if (!r) {
        Log::Error(what, ": no engine runtime, so no tween was created");
        return 0;
    }
    tween->duration = CheckedSeconds(durationSeconds, what);
    if (target) tween->SetTarget(target);
    return r->Add(std::move(tween));
}

Sequence TweenAccess::MakeSequence(std::uint64_t handle) {
    return Sequence(handle);
}

}  // namespace detail
}  // namespace engine
