#pragma once
// Gives a unit's model its burnt look when the unit is destroyed: each renderer whose material
// is listed in startMaterials switches to the destroyedMaterials entry at the same index; a
// renderer with an unlisted material keeps it.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace toyfront {

class ChangeMaterial : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> startMaterials;
    std::vector<std::shared_ptr<engine::Material>> destroyedMaterials;
    // Collected when created: every renderer below the object and, per renderer, its burnt
    // material (null when its material is not listed).
    std::vector<engine::MeshRenderer*> meshRenderers;
    std::vector<std::shared_ptr<engine::Material>> toChangeMaterials;

    void Awake() override;
    void ChangeMaterialToDestroyed();
};

}  // namespace toyfront
