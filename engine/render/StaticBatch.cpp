/*
 * Groups the mesh renderers under a root by what can share a draw call, then bakes each group into
 * one mesh. Combine does the collecting and grouping and hands every group of two or more to
 * Merge, which builds the child object and switches the sources off. Merge can also be called
 * directly, so it repeats the null and missing-mesh checks.
 */
#include "engine/render/StaticBatch.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

StaticBatch::Result StaticBatch::Combine(GameObject* root,
                                         const std::function<bool(const GameObject&)>& keep) {
    Result result;
    if (!root || !root->activeInHierarchy()) return result;
    // Same material and shadow flags: one draw. The key keeps the first renderer's order, so the
    // batches come out in the same order on every run.
    using Key = std::tuple<Material*, bool, bool>;
    struct Group {
        std::shared_ptr<Material> material;
        bool cast = true, receive = true;
        std::vector<MeshRenderer*> renderers;
    };
    // Maps a key to its position in groups. The map is sorted by material address, which varies
    // between runs, so the later loop walks groups instead.
    std::map<Key, std::size_t> index;
    std::vector<Group> groups;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(false)) {
        if (!r->enabled()) continue;
        GameObject* go = r->gameObject();
        auto* filter = go->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh() || filter->mesh()->triangleCount() == 0 || filter->hasLod()) continue;
        if (keep && keep(*go)) continue;
        // Materials compare by address: two separate but identical ones make two groups. Tint is
        // left out because Merge bakes it into the mesh.
        const Key key{r->sharedMaterial().get(), r->castShadows(), r->receiveShadows()};
        // groups.size() is the slot a new group is about to take; for a known key try_emplace
        // ignores it and returns the stored slot.
        auto [it, fresh] = index.try_emplace(key, groups.size());
        if (fresh) groups.push_back(Group{r->sharedMaterial(), r->castShadows(), r->receiveShadows(), {}});
        groups[it->second].renderers.push_back(r);
    }

    for (Group& g : groups) {
        if (g.renderers.size() < 2) continue;
        const std::string name = "StaticBatch " + (g.material ? g.material->name() : std::string("default"));
        if (!Merge(g.renderers, root, name)) continue;
        // Groups of 5, 1 and 3 renderers give merged = 8 and batches = 2.
        result.merged += static_cast<int>(g.renderers.size());
        ++result.batches;
    }
    return result;
}

GameObject* StaticBatch::Merge(const std::vector<MeshRenderer*>& renderers, GameObject* parent,
                               const std::string& name) {
    if (!parent) return nullptr;
    const MeshRenderer* first = nullptr;
    std::vector<MeshCombinePart> parts;
    // Takes world space into the parent's space. With an unrotated, unscaled parent at x = 10, a
    // prop at x = 13 is baked at x = 3.
    const Matrix4x4 toParent = parent->transform()->worldToLocalMatrix();
    for (MeshRenderer* r : renderers) {
        if (!r) continue;
        auto* filter = r->gameObject()->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh()) continue;
        if (!first) first = r;
        parts.push_back({filter->sharedMesh(), toParent * r->transform()->localToWorldMatrix(), r->tint()});
    }
    if (!first) return nullptr;
    std::shared_ptr<Mesh> mesh = MeshFactory::Combine(parts);
    mesh->setName(name);
    GameObject* batch = GameObject::Create(name);
    // The vertices are already in the parent's space, so the batch must add no offset, rotation or
    // scale of its own.
    batch->transform()->SetParent(parent->transform(), false);
    batch->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    auto* renderer = batch->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(first->sharedMaterial());
    renderer->setCastShadows(first->castShadows());
    renderer->setReceiveShadows(first->receiveShadows());
    for (MeshRenderer* r : renderers)
        if (r) r->setEnabled(false);
    return batch;
}

}  // namespace engine
