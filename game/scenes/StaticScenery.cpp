#include "game/scenes/StaticScenery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/StaticBatch.h"
#include "game/battle/DestroyableObject.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

void StaticScenery::Start() {
    // Start runs once, on the first frame the chosen landscape is shown; the hidden ones never pay.
    if (!UnitLookRenderer::enabled()) return;
    const engine::StaticBatch::Result r =
        engine::StaticBatch::Combine(gameObject(), [](const engine::GameObject& go) {
            return go.GetComponentInParent<DestroyableObject>(true) != nullptr;
        });
    merged = r.merged;
    batches = r.batches;
    engine::Log::Info("Scenery '", name(), "': ", merged, " props merged into ", batches, " meshes");
}

}  // namespace toyfront
