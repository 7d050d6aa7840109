#pragma once
// A control that reports pointer down, up and enter to actions set by its template or panel;
// nothing happens for an action left empty.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace toyfront {

class GameButton final : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerEnterHandler {
public:
    std::function<void()> onPointerDown;
    std::function<void()> onPointerUp;
    std::function<void()> onPointerEnter;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
};

}  // namespace toyfront
