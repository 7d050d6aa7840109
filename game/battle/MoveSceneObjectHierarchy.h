#pragma once
// Authoring tool (nothing in the running game calls it): moves its object under one of its
// siblings, the parent's child number nearTragetId.
#include "engine/core/Behaviour.h"

namespace toyfront {

class MoveSceneObjectHierarchy : public engine::Behaviour {
public:
    int nearTragetId = 0;

    // Re-parents the object, keeping its place in the world. Without a parent, with an index out
    // of range or pointing at the object itself, nothing moves (and the log says why).
    void Move();
};

}  // namespace toyfront
