#pragma once
// Base of the widgets the player presses (Button, Toggle, Slider): the interactable flag, the
// state the pointer puts it in (normal, highlighted while hovered, pressed while held, disabled
// when it or an opacity group above refuses interaction) and the colour tint of its target graphic
// for each state, faded over colors.fadeDuration seconds of unscaled time.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class RectTransform;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return _interactable; }
    void setInteractable(bool on);
    // Interactable itself and not switched off by an opacity group above.
    bool IsInteractable() const;

    Transition transition() const { return _transition; }
    void setTransition(Transition t) { _transition = t; }
    const ColorBlock& colors() const { return _colors; }
    void setColors(const ColorBlock& c) { _colors = c; }
    // The graphic the tint goes to; the Graphic on the same object unless set.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) {
        _targetGraphic = g;
        _targetSet = true;
    }

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }

    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

protected:
    Selectable() = default;
    // Left mouse button or a finger: the pointers that operate widgets.
    static bool IsPrimary(const PointerEventData& e) { return e.pointerId == -1 || e.pointerId >= 0; }
    // Moves the tint towards the current state (at once when instant).
    void ApplyTransition(bool instant);

private:
    Color TargetTint(SelectionState s) const;

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    bool _targetSet = false;
    bool _pointerInside = false;
    bool _pointerDown = false;
    // The running fade.
    Color _fadeFrom = Color::white();
    Color _fadeTo = Color::white();
    float _fadeElapsed = 0;
    bool _fading = false;
    bool _hasTint = false;
};

}  // namespace engine
