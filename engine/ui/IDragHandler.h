#pragma once
// A behaviour that can be dragged (a slider, a scroll view) derives from this as well as from
// Behaviour. The EventSystem picks the nearest drag handler above the object a pointer went down on:
//   OnInitializePotentialDrag  at the press, before any movement (stop an inertia scroll here)
//   OnBeginDrag                once the pointer has moved past the drag threshold (at once when
//                              usesDragThreshold() is false); the press target then gets
//                              OnPointerUp and no click follows
//   OnDrag                     every frame the pointer moves while dragging
//   OnEndDrag                  when the pointer is released after a drag began
// Positions in the event are screen pixels; delta is the move since the previous event.
#include "engine/core/PointerEventData.h"

namespace engine {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& /*eventData*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*eventData*/) {}
    virtual void OnDrag(const PointerEventData& eventData) = 0;
    virtual void OnEndDrag(const PointerEventData& /*eventData*/) {}
    // A slider follows the pointer from the first pixel; a scroll view waits for the threshold so
    // that taps on its buttons stay clicks.
    virtual bool usesDragThreshold() const { return true; }
};

}  // namespace engine
