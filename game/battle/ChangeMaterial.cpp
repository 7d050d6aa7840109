/*
 * Pairs each renderer with its burnt material in Awake, while the start materials are still on the
 * model, so the later switch only walks two arrays that share an index.
 */
#include "game/battle/ChangeMaterial.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace toyfront {

void ChangeMaterial::Awake() {
    meshRenderers = GetComponentsInChildren<engine::MeshRenderer>(true);
    toChangeMaterials.assign(meshRenderers.size(), nullptr);
    for (std::size_t i = 0; i < meshRenderers.size(); ++i) {
        const std::shared_ptr<engine::Material>& current = meshRenderers[i]->sharedMaterial();
        for (std::size_t k = 0; k < startMaterials.size(); ++k)
            if (startMaterials[k] == current) {
                // With 3 start and 2 destroyed materials, a match at index 2 leaves the null, and
                // that renderer keeps its look.
                if (k < destroyedMaterials.size()) toChangeMaterials[i] = destroyedMaterials[k];
                break;
            }
    }
}

void ChangeMaterial::ChangeMaterialToDestroyed() {
    for (std::size_t i = 0; i < meshRenderers.size() && i < toChangeMaterials.size(); ++i)
        if (meshRenderers[i] && toChangeMaterials[i])
            meshRenderers[i]->setSharedMaterial(toChangeMaterials[i]);
}

}  // namespace toyfront
