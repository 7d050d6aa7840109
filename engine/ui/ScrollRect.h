#pragma once
// A scroll view: the content rectangle moves inside the viewport when the pointer drags it or the
// mouse wheel turns over it, with elastic edges (or hard clamping), and keeps gliding after a
// flick, slowing down by decelerationRate per second. The content must be a child of the viewport
// (itself, when no viewport is set); put a Mask on the viewport to clip the content.
// normalizedPosition is 0 at the bottom / left end and 1 at the top / right end.
//
// Buttons inside the content stay clickable: a drag begins only past the event system's drag
// threshold, and once it begins the button's press is cancelled.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect final : public Behaviour, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Raised with normalizedPosition whenever the content moved.
    Event<Vector2> onValueChanged;

    RectTransform* content() const { return _content.get(); }
    void setContent(RectTransform* rt) { _content = rt; }
    // The visible area; this object's rectangle when unset.
    RectTransform* viewport() const;
    void setViewport(RectTransform* rt) { _viewport = rt; }
    bool horizontal() const { return _horizontal; }
    void setHorizontal(bool on) { _horizontal = on; }
    bool vertical() const { return _vertical; }
    void setVertical(bool on) { _vertical = on; }
    MovementType movementType() const { return _movementType; }
    void setMovementType(MovementType m) { _movementType = m; }
    // Seconds an elastic overshoot takes to spring back (roughly).
    float elasticity() const { return _elasticity; }
    void setElasticity(float seconds) { _elasticity = seconds; }
    bool inertia() const { return _inertia; }
    void setInertia(bool on) { _inertia = on; }
    // Fraction of the speed kept after one second of gliding.
    float decelerationRate() const { return _decelerationRate; }
    void setDecelerationRate(float rate) { _decelerationRate = Mathf::Clamp01(rate); }
    // Canvas units per wheel notch.
    float scrollSensitivity() const { return _scrollSensitivity; }
    void setScrollSensitivity(float units) { _scrollSensitivity = units; }
    // Canvas units per second.
    Vector2 velocity() const { return _velocity; }
    void setVelocity(const Vector2& v) { _velocity = v; }
    bool isDragging() const { return _dragging; }

    Vector2 normalizedPosition() const;
    void setNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float p);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float p);
    // Stops gliding.
    void StopMovement() { _velocity = Vector2::zero(); }

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e, const Vector2& scrollDelta) override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 20.f;
    Vector2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    bool _hasPrev = false;
    mutable Bounds _viewBounds;
    mutable Bounds _contentBounds;
};

}  // namespace engine
