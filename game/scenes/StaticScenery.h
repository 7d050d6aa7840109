#pragma once
// Folds a landscape's props into a few merged meshes on the first frame the landscape is shown (a
// battle shows one of them), so the scenery costs a handful of draw calls. The still props merge
// once; the breakable ones merge into a mesh of their own, which is merged again without a prop
// each time one bursts.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace toyfront {

class StaticScenery : public engine::Behaviour {
public:
    int merged = 0;   // still props folded in
    int batches = 0;  // merged meshes of the still props

    // The breakable props still standing in the merged mesh of breakables.
    int breakablesShown() const { return static_cast<int>(_breakables.size()); }

    void Start() override;
    void LateUpdate() override;

private:
    void MergeBreakables();

    std::vector<engine::Ref<engine::MeshRenderer>> _breakables;
    engine::Ref<engine::GameObject> _breakableBatch;
};

}  // namespace toyfront
