#include "game/cameras/PlayerControl.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace toyfront {

using engine::Input;
using engine::Vector3;

void PlayerControl::Start() {
    walk = speed;
}

void PlayerControl::Update() {
    const float v = Input::GetAxis("Vertical");
    const float h = Input::GetAxis("Horizontal");
    speed = Input::GetKey(engine::KeyCode::LeftShift) ? walk * run : walk;

    engine::Transform* t = transform();
    dir = t->forward() * v + t->right() * h;
    t->Translate(dir * speed * engine::Time::deltaTime(), engine::Space::World);

    rayOrigin = t->position() + t->forward() * 2.f;
    ray = engine::Ray(rayOrigin, Vector3::down());
    engine::RaycastHit hit;
    // Over a gap there is no ground to follow: keep the height rather than drop to zero.
    dirY.y = engine::Physics::Raycast(ray, &hit) ? hit.point.y - t->position().y : 0.f;
    t->Translate(dirY, engine::Space::World);
}

}  // namespace toyfront
