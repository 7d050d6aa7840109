/*
 * Works out a selection state from the pointer flags and the interactable checks, and fades the
 * target graphic's tint to the colour of that state. The pointer handlers only set flags and call
 * ApplyTransition, which picks the target and starts a fade; Update advances it. A subclass that
 * overrides a handler or Update has to call the base version to keep the flags and the fade
 * working.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::setInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    // While inactive only the flag changes; OnEnable then applies the matching tint at once.
    if (isActiveAndEnabled()) ApplyTransition(false);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(gameObject());
}

// Once a target has been set, even to null, there is no fallback to the Graphic on this object.
Graphic* Selectable::targetGraphic() const {
    return _targetSet ? _targetGraphic.get() : GetComponent<Graphic>();
}

RectTransform* Selectable::rectTransform() const {
    return RectTransform::Require(gameObject());
}

// The order of the tests is the priority. A held pointer that slides off still counts as pressed
// until it is released.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::TargetTint(SelectionState s) const {
    Color c;
    switch (s) {
        case SelectionState::Normal:
            c = _colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = _colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = _colors.disabledColor;
            break;
    }
    return c * _colors.colorMultiplier;
}

void Selectable::ApplyTransition(bool instant) {
    if (_transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    const Color target = TargetTint(currentSelectionState());
    if (instant || _colors.fadeDuration <= 0) {
        g->setTint(target);
        _fadeTo = target;
        _fading = false;
        _hasTint = true;
        return;
    }
    // Update calls this every frame, so a fade already heading for this colour must not be
    // restarted, or it would never finish.
    if (_hasTint && target == _fadeTo) return;
    // Starting from the tint now shown keeps an interrupted fade from jumping.
    _fadeFrom = g->tint();
    _fadeTo = target;
    _fadeElapsed = 0;
    _fading = true;
    _hasTint = true;
}

void Selectable::Awake() {
    RectTransform::Require(gameObject());
}

void Selectable::OnEnable() {
    ApplyTransition(true);
}

// Clears the flags so the widget does not come back hovered or pressed.
void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    ApplyTransition(true);
}

void Selectable::Update() {
    // Opacity groups change without telling their widgets, so the state is looked at every frame.
    ApplyTransition(false);
    if (!_fading) return;
    Graphic* g = targetGraphic();
    if (!g) {
        _fading = false;
        return;
    }
    _fadeElapsed += Time::unscaledDeltaTime();
    const float t = _fadeElapsed / _colors.fadeDuration;
    g->setTint(Color::Lerp(_fadeFrom, _fadeTo, t));
    if (t >= 1) _fading = false;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!IsPrimary(e)) return;
    _pointerDown = true;
    ApplyTransition(false);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (!IsPrimary(e)) return;
    _pointerDown = false;
    ApplyTransition(false);
}

// Unlike presses, hovering is not filtered by pointer id.
void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    ApplyTransition(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    ApplyTransition(false);
}

}  // namespace engine
