#pragma once
// A behaviour that wants OnPointerEnter derives from this as well as from Behaviour.
// OnPointerEnter: the pointer moved onto this object or one of its children. It goes to the
// handlers on every object from the one hit up to (not including) the deepest object the pointer
// was already over, so a parent hears it when the pointer comes in from outside, not when it moves
// between its children.
//
//   class Pulse : public Behaviour, public IPointerEnterHandler {
//   public:
//       void OnPointerEnter(const PointerEventData& e) override;
//   };
#include "engine/core/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    // Same signature as Behaviour's hook, so one override serves both.
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

}  // namespace engine
