/*
 * Keeps an on/off state and its graphic in step; clicks and both setters go through Set, which
 * notifies only on a real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::setGraphic(Graphic* g) {
    _graphic = g;
    if (g) g->setEnabled(_isOn);
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != _isOn;
    _isOn = on;
    // Done before the event, so listeners find the graphic already updated.
    if (Graphic* g = _graphic.get()) g->setEnabled(on);
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (!IsPrimary(e) || !isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!_isOn);
}

}  // namespace engine
