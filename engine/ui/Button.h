#pragma once
// A push button: onClick runs when the pointer goes down and comes up on it (without dragging
// away into a scroll), if the button is interactable and no opacity group above refuses
// interaction. The look follows the Selectable colour tint of its target graphic.
//
//   auto* b = go->AddComponent<Button>();
//   b->onClick += [] { AudioManager::instance->PlayTapSound(); };
#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    // Presses the button from code (what a click does, interactable rules included).
    void Press();
};

}  // namespace engine
