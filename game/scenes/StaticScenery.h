#pragma once
// Folds a landscape's still props into a few merged meshes the first frame the landscape is shown
// (a battle shows one of them), so the scenery costs a handful of draw calls. Breakable props stay
// separate: they vanish when a unit runs into them.
#include "engine/core/Behaviour.h"

namespace toyfront {

class StaticScenery : public engine::Behaviour {
public:
    int merged = 0;   // renderers folded in, after the landscape was first shown
    int batches = 0;  // merged meshes made

    void Start() override;
};

}  // namespace toyfront
