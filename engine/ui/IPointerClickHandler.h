#pragma once
// A behaviour that wants OnPointerClick derives from this as well as from Behaviour; the
// EventSystem only sends the event to objects with a handler, walking up from the object hit to
// the nearest one. OnPointerClick: the pointer went down and came up on this object with no drag
// started in between.
//
//   class Pulse : public Behaviour, public IPointerClickHandler {
//   public:
//       void OnPointerClick(const PointerEventData& e) override;
//   };
#include "engine/core/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Same signature as Behaviour's hook, so one override serves both.
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
