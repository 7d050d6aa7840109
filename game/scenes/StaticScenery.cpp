#include "game/scenes/StaticScenery.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/StaticBatch.h"
#include "game/battle/DestroyableObject.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

namespace {
bool Breakable(const engine::GameObject& go) {
    return go.GetComponentInParent<DestroyableObject>(true) != nullptr;
}
}  // namespace

void StaticScenery::Start() {
    // Start runs once, on the first frame the chosen landscape is shown; the hidden ones never pay.
    if (!UnitLookRenderer::enabled()) return;
    const engine::StaticBatch::Result r = engine::StaticBatch::Combine(gameObject(), Breakable);
    merged = r.merged;
    batches = r.batches;
    for (engine::MeshRenderer* m : GetComponentsInChildren<engine::MeshRenderer>(false)) {
        const auto* filter = m->GetComponent<engine::MeshFilter>();
        // Breakables of the landscape's own look; any other stays as it is.
        if (m->enabled() && Breakable(*m->gameObject()) && filter && filter->mesh() && !filter->hasLod() &&
            m->sharedMaterial() == UnitLookRenderer::Scenery() && m->castShadows() && m->receiveShadows())
            _breakables.emplace_back(m);
    }
    if (_breakables.size() < 2) {
        _breakables.clear();
    } else {
        MergeBreakables();
    }
    engine::Log::Info("Scenery '", name(), "': ", merged, " props merged into ", batches, " meshes, ",
                      _breakables.size(), " breakable props into one");
}

void StaticScenery::LateUpdate() {
    // A prop that burst is gone from the next frame on: merge the others again without it.
    const auto gone = std::remove_if(_breakables.begin(), _breakables.end(),
                                     [](const engine::Ref<engine::MeshRenderer>& r) { return !r.get(); });
    if (gone == _breakables.end()) return;
    _breakables.erase(gone, _breakables.end());
    MergeBreakables();
}

void StaticScenery::MergeBreakables() {
    if (engine::GameObject* old = _breakableBatch.get()) engine::Object::DestroyImmediate(old);
    std::vector<engine::MeshRenderer*> list;
    for (const auto& r : _breakables) list.push_back(r.get());
    _breakableBatch = engine::StaticBatch::Merge(list, gameObject(), "Breakables");
}

}  // namespace toyfront
