#pragma once
// A value between minValue and maxValue set by dragging: the fill rectangle stretches from the
// start to the value and the handle sits at the value (both through their anchors, inside their
// parents: the "fill area" and the "handle slide area"). Pressing anywhere on the slider jumps the
// value there; pressing on the handle keeps the grip offset so the handle does not jump.
// onValueChanged runs whenever the value changes, from the pointer or from code (not from
// SetValueWithoutNotify).
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider final : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float minValue() const { return _min; }
    void setMinValue(float v);
    float maxValue() const { return _max; }
    void setMaxValue(float v);
    // Values are rounded to whole numbers.
    bool wholeNumbers() const { return _wholeNumbers; }
    void setWholeNumbers(bool on);
    // Clamped to [minValue, maxValue] (and rounded with wholeNumbers); NaN is ignored.
    float value() const { return _value; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    Direction direction() const { return _direction; }
    void setDirection(Direction d);
    RectTransform* fillRect() const { return _fillRect.get(); }
    void setFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return _handleRect.get(); }
    void setHandleRect(RectTransform* rt);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool usesDragThreshold() const override { return false; }

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    bool MayDrag(const PointerEventData& e) const;
    int axis() const;
    bool reversed() const;

    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Vector2 _gripOffset;  // screen pixels from the handle's centre to where it was grabbed
};

}  // namespace engine
