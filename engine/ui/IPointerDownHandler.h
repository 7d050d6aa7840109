#pragma once
// A behaviour that wants OnPointerDown derives from this as well as from Behaviour; the
// EventSystem only sends the event to objects with a handler, walking up from the object hit to
// the nearest one. OnPointerDown: the pointer went down on this object, or on a child that has no
// handler of its own. The handler becomes the press target: it gets OnPointerUp when that pointer
// is released, wherever it is by then.
//
//   class Pulse : public Behaviour, public IPointerDownHandler {
//   public:
//       void OnPointerDown(const PointerEventData& e) override;
//   };
#include "engine/core/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    // Same signature as Behaviour's hook, so one override serves both.
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
