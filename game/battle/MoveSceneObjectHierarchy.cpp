/*
 * Resolves nearTragetId against the current parent's children and hangs the object under the child
 * found, checking parent, range and identity in that order before anything changes.
 */
#include "game/battle/MoveSceneObjectHierarchy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace toyfront {

void MoveSceneObjectHierarchy::Move() {
    engine::Transform* self = transform();
    engine::Transform* parent = self->parent();
    if (!parent) {
        engine::Log::Warning("MoveSceneObjectHierarchy: '", gameObject()->name(), "' has no parent");
        return;
    }
    if (nearTragetId < 0 || nearTragetId >= parent->childCount()) {
        engine::Log::Warning("MoveSceneObjectHierarchy: '", gameObject()->name(), "' has no sibling number ",
                             nearTragetId);
        return;
    }
    engine::Transform* target = parent->GetChild(nearTragetId);
    // The object is one of the parent's children too, so an index inside the range can still name
    // it.
    if (target == self) {
        engine::Log::Warning("MoveSceneObjectHierarchy: '", gameObject()->name(),
                             "' cannot move under itself");
        return;
    }
    self->SetParent(target, true);
}

}  // namespace toyfront
