#include "game/scenes/PlaneBank.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/battle/Bot.h"
#include "game/battle/Plane.h"

namespace toyfront {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
float HeadingOf(const engine::Transform* t) {
    const Vector3 f = t->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
// Roll of t about its own forward direction: 0 with its up in the vertical plane through forward.
float RollOf(const engine::Transform* t) {
    const Vector3 f = t->forward();
    Vector3 level = Vector3::up() - f * Vector3::Dot(Vector3::up(), f);
    if (level.sqrMagnitude() < 1e-8f) return 0.f;
    return Vector3::SignedAngle(level.normalized(), t->up(), f);
}
float Ease(float seconds, float dt) {
    return seconds > 0.f ? 1.f - std::exp(-dt / seconds) : 1.f;
}
}  // namespace

void PlaneBank::Start() {
    _body = transform()->Find("body");
    _heading = HeadingOf(transform());
    _roll = RollOf(transform());
}

void PlaneBank::LateUpdate() {
    engine::Transform* body = _body.get();
    if (!body) return;
    const Plane* plane = GetComponent<Plane>();
    const Bot* bot = GetComponent<Bot>();
    if (!plane || !plane->enabled() || (bot && bot->isDestroyed())) return;
    const float dt = engine::Time::deltaTime();
    // Paused (no game time): the roll holds, but the pose the animator wrote still gets it.
    if (dt > 0.f) {
        const float heading = HeadingOf(transform());
        const float rate = Mathf::DeltaAngle(_heading, heading) / dt;
        _heading = heading;
        _turnRate += (rate - _turnRate) * Ease(turnEaseSeconds, dt);
        const float wanted = std::clamp(-_turnRate * bankPerTurnRate, -maxBank, maxBank);
        _roll += (wanted - _roll) * Ease(rollEaseSeconds, dt);
    }
    _modelRoll = Mathf::DeltaAngle(RollOf(transform()), _roll);

    // The animator writes the pose every frame it plays; where it did not this frame, the roll of
    // the last frame comes off first, so it never piles up.
    Quaternion pose = body->localRotation();
    if (_started && pose == _left) pose = Quaternion::Inverse(_applied) * pose;
    _applied = Quaternion::AngleAxis(_modelRoll, Vector3::forward());
    _left = _applied * pose;
    body->setLocalRotation(_left);
    _started = true;
}

}  // namespace toyfront
