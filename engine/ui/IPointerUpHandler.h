#pragma once
// A behaviour that wants OnPointerUp derives from this as well as from Behaviour; the EventSystem
// only sends the event to objects with a handler, walking up from the object hit to the nearest
// one. OnPointerUp: the pointer that went down on this object was released (on it or elsewhere),
// or a drag took the press over.
//
//   class Pulse : public Behaviour, public IPointerUpHandler {
//   public:
//       void OnPointerUp(const PointerEventData& e) override;
//   };
#include "engine/core/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Same signature as Behaviour's hook, so one override serves both.
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
