#pragma once
// A breakable prop of a location: whatever trigger touches it, it bursts into a particle object
// from the location controller's pool, one unit above its position, and is gone for good. With the
// pool used up it breaks without particles.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class DestroyableObject : public engine::Behaviour {
public:
    engine::GameObject* tempGO = nullptr;  // the particle object taken last
    engine::Vector3 tempRot;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace toyfront
