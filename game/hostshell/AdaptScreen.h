#pragma once
// Keeps a stand-alone frame clear of the screen's cut-outs by the channel's safe-area inset
// (safeSize pixels), the way every panel's content frame is inset: in landscape from the left and
// the right edge, in portrait from the top edge. It asks for the channel record when it starts.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace toyfront {

class AdaptScreen final : public engine::Behaviour {
public:
    // The frame to inset; this object's rectangle when not set.
    engine::Ref<engine::RectTransform> frame;
    bool IsPortrait = false;
    int hight = 0;  // last inset applied in portrait, pixels
    int width = 0;  // last inset applied in landscape, pixels

    void Start() override;
    // Applies the inset to the frame and remembers it.
    void Apply(int safeSize);
    // The inset rule itself, shared with the panels' content frames.
    static void ApplyInset(engine::RectTransform& frame, int safeSize, bool portrait);
};

}  // namespace toyfront
