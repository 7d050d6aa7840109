/*
 * Carries out a behaviour's enabled flag, timed sequences, delayed calls and named messages.
 * Sequences and delayed calls become entries held by the current runtime, and callers get back
 * only an id. The behaviour keeps counts of its own entries, so stopping or cancelling everything
 * skips the runtime when there is nothing to stop.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && gameObject() && gameObject()->activeInHierarchy();
}

// Before Awake, or while the object is inactive, only the flag changes. Otherwise the check of
// _enabledCalled keeps OnEnable and OnDisable in alternation.
void Behaviour::setEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (!_awoken || !gameObject()->activeInHierarchy()) return;
    auto& m = Runtime::Current().impl();
    if (value && !_enabledCalled)
        m.EnableHooks(this);
    else if (!value && _enabledCalled)
        m.DisableHooks(this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    if (!routine.valid()) return {};
    if (!gameObject()->activeInHierarchy() || gameObject()->_tearingDown) {
        Log::Warning("Coroutine couldn't be started because the game object '", name(), "' is inactive");
        return {};
    }
    // Release hands the frame over, so routine's destructor no longer destroys it. The 0 means no
    // parent sequence; an awaited child passes its parent's id here.
    auto* e = Runtime::Current().impl().StartCoroutine(this, routine.Release(), 0);
    return CoroutineHandle{e->id};
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (handle) Runtime::Current().impl().StopCoroutine(handle.id);
}

void Behaviour::StopAllCoroutines() {
    if (_coroutineCount > 0) Runtime::Current().impl().StopCoroutinesOf(this);
}

InvokeHandle Behaviour::Invoke(std::function<void()> fn, float delaySeconds) {
    return InvokeRepeating(std::move(fn), delaySeconds, -1.f);
}

InvokeHandle Behaviour::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    if (!fn) return {};
    auto& m = Runtime::Current().impl();
    auto e = std::make_unique<Runtime::Impl::InvokeEntry>();
    e->id = m.nextInvokeId++;
    e->owner = this;
    // Scaled time, with a negative delay counted as zero: at time 10 a delay of 2 is due at 12.
    // Invoke passes a repeat of -1, which marks a single call.
    e->due = m.time + std::max(0.f, delaySeconds);
    // A repeat rate of zero would fire every frame forever at one instant; treat it as one frame.
    e->repeat = repeatSeconds < 0 ? -1.f : std::max(repeatSeconds, 1e-4f);
    e->fn = std::move(fn);
    InvokeHandle h{e->id};
    m.invokes.push_back(std::move(e));
    ++_invokeCount;
    return h;
}

void Behaviour::CancelInvoke() {
    if (_invokeCount > 0) Runtime::Current().impl().CancelInvokesOf(this);
}

void Behaviour::CancelInvoke(InvokeHandle handle) {
    for (auto& e : Runtime::Current().impl().invokes)
        if (e->id == handle.id && e->owner == this && !e->cancelled) {
            // Marked rather than erased, so the list keeps its size if a delayed call cancels
            // another. The count drops now, so IsInvoking is right at once.
            e->cancelled = true;
            --_invokeCount;
            return;
        }
}

bool Behaviour::IsInvoking() const {
    return _invokeCount > 0;
}

void Behaviour::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
    _messages[method] = std::move(handler);
}

bool Behaviour::HandleMessage(const std::string& method, const std::string& text) {
    auto it = _messages.find(method);
    if (it == _messages.end()) return false;
    auto fn = it->second;  // the handler may re-register itself
    fn(text);
    return true;
}

}  // namespace engine
