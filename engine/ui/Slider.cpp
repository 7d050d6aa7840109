/*
 * Holds a number picked from a range and shows it through the anchors of a fill and a handle
 * rectangle. The value setters end in Set, which stores the number, updates the visuals and then
 * notifies; a drag is first turned into a fraction of the track and takes the same path. Direction
 * is applied both in UpdateVisuals and in UpdateDrag, and the two must mirror each other for the
 * handle to follow the pointer.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
RectTransform* ParentOf(RectTransform* rt) {
    return rt ? rt->parentRectTransform() : nullptr;
}
}  // namespace

int Slider::axis() const {
    return (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
}
bool Slider::reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

float Slider::ClampValue(float v) const {
    v = Mathf::Clamp(v, _min, _max);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    _min = v;
    // Fits the present value to the new bound and notifies if that changes it: in a range up to
    // 10, raising the minimum to 5 turns a value of 2 into 5.
    Set(_value, true);
    UpdateVisuals();
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    _max = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::setValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute and reads as 0.
    if (Mathf::Approximately(_min, _max)) return 0;
    return Mathf::InverseLerp(_min, _max, _value);
}

void Slider::setNormalizedValue(float t) {
    setValue(Mathf::Lerp(_min, _max, t));
}

void Slider::setDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::setFillRect(RectTransform* rt) {
    _fillRect = rt;
    UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* rt) {
    _handleRect = rt;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float next = ClampValue(v);
    const bool changed = next != _value;
    _value = next;
    UpdateVisuals();
    // Listeners run last, so they find the value and the anchors already in step.
    if (changed && notify) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = _fillRect.get()) {
        // A filled image draws the fraction itself, so its rectangle spans the whole parent.
        if (auto* img = fill->GetComponent<Image>(); img && img->type() == Image::Type::Filled) {
            img->setFillAmount(t);
            fill->setAnchorMin(Vector2::zero());
            fill->setAnchorMax(Vector2::one());
        } else {
            Vector2 mn = Vector2::zero(), mx = Vector2::one();
            // At t = 0.3 the fill spans 0..0.3 of the parent, or 0.7..1 when reversed.
            if (reversed())
                mn[a] = 1 - t;
            else
                mx[a] = t;
            fill->setAnchorMin(mn);
            fill->setAnchorMax(mx);
        }
    }
    if (RectTransform* handle = _handleRect.get()) {
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        // Equal anchors on the slider's axis pin the handle to a point, while the other axis stays
        // stretched.
        mn[a] = mx[a] = reversed() ? 1 - t : t;
        handle->setAnchorMin(mn);
        handle->setAnchorMax(mx);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return isActiveAndEnabled() && IsInteractable() && IsPrimary(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the parent of the handle or else of the fill, the rectangle their anchors refer
    // to; the slider's own rectangle is the last resort.
    RectTransform* area = ParentOf(_handleRect.get());
    if (!area) area = ParentOf(_fillRect.get());
    if (!area) area = rectTransform();
    const Rect r = area->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (!(size > 0)) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(e.position - _gripOffset, local)) return;
    // On a track from -100 with width 200, a local x of -50 gives 0.25, or a value fraction of
    // 0.75 when reversed.
    const float t = Mathf::Clamp01((local[a] - (a == 0 ? r.x : r.y)) / size);
    setNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    _gripOffset = Vector2::zero();
    RectTransform* handle = _handleRect.get();
    if (handle && handle->ContainsScreenPoint(e.position)) {
        const auto c = handle->GetWorldCorners();
        const Vector2 centre((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
        // Remembers where the handle was gripped, so it does not jump to centre itself under the
        // pointer. A press elsewhere moves the value there at once.
        _gripOffset = e.position - centre;
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(const PointerEventData& e) {
    if (MayDrag(e)) UpdateDrag(e);
}

}  // namespace engine
