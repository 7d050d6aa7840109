#pragma once
// A behaviour that wants OnPointerExit derives from this as well as from Behaviour. OnPointerExit:
// the pointer left this object and all of its children, or the finger was lifted. It goes to the
// handlers on every object the pointer was over that it is not over any more.
//
//   class Pulse : public Behaviour, public IPointerExitHandler {
//   public:
//       void OnPointerExit(const PointerEventData& e) override;
//   };
#include "engine/core/PointerEventData.h"

namespace engine {

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    // Same signature as Behaviour's hook, so one override serves both.
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace engine
