#pragma once
// Merges the still scenery under a root into one mesh per material, so a landscape of hundreds
// of props costs a handful of draw calls instead of one per distinct prop shape. Each merged
// renderer's placement relative to the root and its tint are baked into the new mesh (vertex
// positions, normals and colours); the originals keep their objects and colliders but stop
// drawing. Run it once the scenery stands still — moving or hiding a merged prop afterwards no
// longer shows.
//
// Left as they are: inactive objects, disabled renderers, renderers without a mesh, parts with a
// far version (their level of detail would be lost) and whatever `keep` asks for (props that
// break, move or vanish during play).
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;

class StaticBatch {
public:
    struct Result {
        int merged = 0;   // renderers folded into a batch
        int batches = 0;  // new batch objects made
    };

    // keep(go) true: the renderer on go is left alone. A group with a single renderer is left
    // alone too (merging it saves nothing).
    static Result Combine(GameObject* root, const std::function<bool(const GameObject&)>& keep = {});

    // Merges the given renderers, which must share the first one's material and shadow settings,
    // into one new child of parent named name, and turns them off. Null entries are skipped;
    // returns null when nothing was merged. For props that come and go: merge them again, without
    // the gone ones, whenever one goes.
    static GameObject* Merge(const std::vector<MeshRenderer*>& renderers, GameObject* parent,
                             const std::string& name);
};

}  // namespace engine
