/*
 * Casts the ray of a press and keeps the collider it meets in the current world's pressed slot,
 * where the release later finds its target.
 */
#include "engine/physics/PointerRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld_impl.h"

namespace engine {

namespace {
template <class Call>
void SendToObject(GameObject* go, Call&& call) {
    for (Behaviour* b : go->GetComponents<Behaviour>())
        if (b->isActiveAndEnabled()) call(b);
}
}  // namespace

Collider* PointerRaycaster::PointerDown(const Ray& pointerRay, float maxDistance, int layerMask) {
    PhysicsWorld::Impl& w = PhysicsWorld::Current().impl();
    RaycastHit hit;
    if (!Physics::Raycast(pointerRay, &hit, maxDistance, layerMask)) {
        // A miss forgets the earlier press, so the next release notifies nobody.
        w.pressed.reset();
        return nullptr;
    }
    w.pressed = hit.collider;
    SendToObject(hit.collider->gameObject(), [](Behaviour* b) { b->OnMouseDown(); });
    return hit.collider;
}

void PointerRaycaster::PointerUp() {
    PhysicsWorld::Impl& w = PhysicsWorld::Current().impl();
    Collider* c = w.pressed.get();
    // Emptied before the callbacks run, so a second release without a new press sends nothing.
    w.pressed.reset();
    if (c) SendToObject(c->gameObject(), [](Behaviour* b) { b->OnMouseUp(); });
}

}  // namespace engine
