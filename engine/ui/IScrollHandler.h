#pragma once
// A behaviour that reacts to the mouse wheel over it (a scroll view) derives from this as well as
// from Behaviour; the wheel goes to the nearest scroll handler above the object under the mouse.
// scrollDelta is in wheel notches, y positive when the wheel turns away from the user (scroll up).
#include "engine/core/PointerEventData.h"
#include "engine/math/Vector2.h"

namespace engine {

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& eventData, const Vector2& scrollDelta) = 0;
};

}  // namespace engine
