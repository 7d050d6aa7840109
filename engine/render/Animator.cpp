/*
 * Drives child transforms from a shared state machine of clips. Advance moves the clock of the
 * current state, and of one being blended out, then takes at most one transition and writes the
 * pose. ApplyPose samples both clips into maps keyed by path, mixes them by the blend weight and
 * fills what they leave out from the rest values in _parts. The controller is only read here;
 * clocks, parameters and triggers belong to this object.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Animator::OnEnable() {
    Runtime::Current().GetSystem<RenderSystem>().Add(this);
}

void Animator::OnDisable() {
    if (auto* rs = Runtime::Current().FindSystem<RenderSystem>()) rs->Remove(this);
}

// Bound parts, integers and triggers survive a change of controller. Clearing _current first means
// Enter raises no exit event for the old state.
void Animator::setController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _current.clear();
    _previous.clear();
    _blendTotal = 0;
    if (_controller && !_controller->defaultState().empty()) Enter(_controller->defaultState(), 0);
}

void Animator::SetInteger(const std::string& name, int value) {
    _ints[name] = value;
}

// Looks up with find, not operator[], so reading an unknown parameter adds no entry.
int Animator::GetInteger(const std::string& name) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? 0 : it->second;
}

void Animator::SetTrigger(const std::string& name) {
    _triggers[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    _triggers.erase(name);
}
bool Animator::IsTriggerSet(const std::string& name) const {
    return _triggers.count(name) != 0;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!_controller || !_controller->FindState(stateName)) {
        Log::Warning("Animator on ", gameObject()->name(), ": no state ", stateName);
        return;
    }
    Enter(stateName, 0);
    const AnimatorState* s = _controller->FindState(stateName);
    // The fraction becomes seconds: 0.5 of a 2 s clip sets _time to 1. A state without a clip
    // counts as one second long. Posing here shows the jump without waiting for the next Advance.
    _time = normalizedTime * (s->clip ? s->clip->length() : 1.0f);
    ApplyPose();
}

// The time is not wrapped, so a looping 2 s clip at 5 s gives 2.5. Without a clip the result stays
// 0, and an exit time above 0 is then not reached.
float Animator::normalizedTime() const {
    if (!_controller) return 0;
    const AnimatorState* s = _controller->FindState(_current);
    if (!s || !s->clip) return 0;
    return _time / s->clip->length();
}

void Animator::Enter(const std::string& state, float blend) {
    const std::string left = _current;
    // Only one outgoing state is kept: a switch during a blend drops the older one and fades from
    // the state that was current.
    if (blend > 0 && !_current.empty()) {
        _previous = _current;
        _previousTime = _time;
        _blendTotal = blend;
        _blendElapsed = 0;
    } else {
        _previous.clear();
        _blendTotal = 0;
    }
    _current = state;
    _time = 0;
    // Raised last, so a listener that reads the state or calls Play finds the switch complete.
    if (!left.empty() && OnStateExit.HasListeners()) OnStateExit.Invoke(left);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const int v = GetInteger(c.parameter);
        switch (c.mode) {
            case AnimatorCondition::Mode::Equals:
                if (v != c.threshold) return false;
                break;
            case AnimatorCondition::Mode::NotEqual:
                if (v == c.threshold) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                if (v <= c.threshold) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (v >= c.threshold) return false;
                break;
            case AnimatorCondition::Mode::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger) _triggers.erase(c.parameter);
}

void Animator::Advance(float dt) {
    if (!_controller || _current.empty()) return;
    const AnimatorState* cur = _controller->FindState(_current);
    if (!cur) return;
    _time += dt * _speed * cur->speed;
    if (!_previous.empty()) {
        const AnimatorState* prev = _controller->FindState(_previous);
        _previousTime += dt * _speed * (prev ? prev->speed : 1.0f);
        // Blend time runs in plain seconds, untouched by _speed or the state's own speed.
        _blendElapsed += dt;
        if (_blendElapsed >= _blendTotal) {
            _previous.clear();
            _blendTotal = 0;
        }
    }
    const float norm = normalizedTime();
    for (const auto& t : _controller->transitions()) {
        if (t.from != AnimatorController::kAnyState && t.from != _current) continue;
        // A state's own transition to itself restarts it; "any state" reaches the current state
        // only when it is allowed to.
        if (t.to == _current && t.from == AnimatorController::kAnyState && !t.canTransitionToSelf) continue;
        if (t.exitTime >= 0 && norm < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Checked before the triggers are consumed, so a transition to an unknown state does not
        // use them up.
        if (!_controller->FindState(t.to)) continue;
        // Triggers go before Enter raises OnStateExit; consumed afterwards, one that a listener
        // sets again would be lost.
        ConsumeTriggers(t);
        Enter(t.to, t.blendSeconds);
        break;
    }
    ApplyPose();
}

// The rest pose is read when a part is bound, before its first write, and kept from then on. A
// path that finds nothing is not stored, so the next pose tries it again; a part whose target is
// gone is looked up anew and takes a new rest pose.
Animator::Part* Animator::Resolve(const std::string& path) {
    auto it = _parts.find(path);
    if (it != _parts.end() && it->second.target) return &it->second;
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (!t) return nullptr;
    Part p;
    p.target = t;
    p.restPosition = t->localPosition();
    p.restRotation = t->localRotation();
    p.restScale = t->localScale();
    return &(_parts[path] = p);
}

namespace {
float ClipTime(const AnimationClip& clip, float t) {
    const float len = clip.length();
    if (clip.loop()) {
        // fmod keeps the sign of t, so negative time needs the correction below: -0.25 in a 1 s
        // clip becomes 0.75.
        t = std::fmod(t, len);
        if (t < 0) t += len;
        return t;
    }
    return t < 0 ? 0 : (t > len ? len : t);
}

// The flags tell a sampled value from one no track set, for which ApplyPose uses the rest value.
struct Pose {
    bool pos = false, rot = false, scale = false;
    Vector3 position, scaleValue;
    Quaternion rotation;
};

void Collect(const AnimationClip* clip, float time, std::map<std::string, Pose>& out) {
    if (!clip) return;
    const float t = ClipTime(*clip, time);
    for (const auto& track : clip->tracks()) {
        Pose& p = out[track.path];
        const Vector3 v = AnimationClip::Sample(track, t);
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                p.pos = true, p.position = v;
                break;
            case AnimatedProperty::LocalRotation:
                p.rot = true, p.rotation = Quaternion::Euler(v);
                break;
            case AnimatedProperty::LocalScale:
                p.scale = true, p.scaleValue = v;
                break;
        }
    }
}
}  // namespace

void Animator::ApplyPose() {
    if (!_controller) return;
    const AnimatorState* cur = _controller->FindState(_current);
    if (!cur) return;
    std::map<std::string, Pose> now, before;
    Collect(cur->clip.get(), _time, now);
    const AnimatorState* prev = _previous.empty() ? nullptr : _controller->FindState(_previous);
    // Weight of the current state: 0.05 s into a 0.2 s blend gives 0.25. With nothing to blend out
    // it is 1.
    const float w = (prev && _blendTotal > 0) ? std::min(_blendElapsed / _blendTotal, 1.0f) : 1.0f;
    if (prev) Collect(prev->clip.get(), _previousTime, before);
    // Bind every part either clip moves, then also every part moved before, which rests now.
    for (auto& [path, pose] : now) Resolve(path);
    for (auto& [path, pose] : before) Resolve(path);
    for (auto& [path, part] : _parts) {
        Transform* t = part.target.get();
        if (!t) continue;
        auto a = before.find(path);
        auto b = now.find(path);
        const Pose* pa = a != before.end() ? &a->second : nullptr;
        const Pose* pb = b != now.end() ? &b->second : nullptr;
        // A property that one clip leaves alone blends from or to its rest value, so the part
        // glides instead of snapping.
        const Vector3 posA = pa && pa->pos ? pa->position : part.restPosition;
        const Vector3 posB = pb && pb->pos ? pb->position : part.restPosition;
        const Quaternion rotA = pa && pa->rot ? pa->rotation : part.restRotation;
        const Quaternion rotB = pb && pb->rot ? pb->rotation : part.restRotation;
        const Vector3 sclA = pa && pa->scale ? pa->scaleValue : part.restScale;
        const Vector3 sclB = pb && pb->scale ? pb->scaleValue : part.restScale;
        if (w >= 1.0f) {
            t->setLocalPosition(posB);
            t->setLocalRotation(rotB);
            t->setLocalScale(sclB);
        } else {
            t->setLocalPosition(Vector3::Lerp(posA, posB, w));
            t->setLocalRotation(Quaternion::Slerp(rotA, rotB, w));
            t->setLocalScale(Vector3::Lerp(sclA, sclB, w));
        }
    }
}

}  // namespace engine
