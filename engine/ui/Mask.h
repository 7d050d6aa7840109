#pragma once
// Clips everything below its object to the object's rectangle (axis-aligned screen bounds), for
// drawing and for the pointer alike: a scroll view's viewport carries one so entries scrolled out
// of view neither show nor catch taps. showMaskGraphic=false hides the mask object's own graphic
// while keeping it as a pointer target.
#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

class Mask final : public Behaviour {
public:
    bool showMaskGraphic() const { return _showMaskGraphic; }
    void setShowMaskGraphic(bool show) { _showMaskGraphic = show; }
    RectTransform* rectTransform() const;

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine
