#pragma once
// An on/off switch: a click flips isOn, shows or hides the check graphic and raises
// onValueChanged with the new value.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Enabled while on, disabled while off.
    Graphic* graphic() const { return _graphic.get(); }
    void setGraphic(Graphic* g);

    void OnPointerClick(const PointerEventData& e) override;

private:
    void Set(bool on, bool notify);
    bool _isOn = true;
    Ref<Graphic> _graphic;
};

}  // namespace engine
