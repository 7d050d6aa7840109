/*
 * Scrolls a content rectangle by changing its anchored position in answer to drags, wheel turns,
 * gliding and the normalized setters. UpdateBounds measures content and view in viewport
 * coordinates, and CalculateOffset tells how much a proposed move must be corrected to keep the
 * view covered. The drag and wheel handlers move the content at once, while LateUpdate springs
 * back or glides, estimates the drag's speed and raises onValueChanged. The two cached bounds are
 * shared by these paths, so they have to be measured before use and again after a move.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Lets through -1 and the ids from 0 up; a lower id can neither start, move nor end a drag.
bool IsPrimary(const PointerEventData& e) {
    return e.pointerId == -1 || e.pointerId >= 0;
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.get()) return v;
    return RectTransform::Require(gameObject());
}

// Brings the content's corners into the viewport's local space and boxes them, so scale or
// rotation between the two is accounted for. Without content, or with the viewport seen edge-on,
// the content counts as equal to the view and shows no overshoot.
void ScrollRect::UpdateBounds() const {
    RectTransform* vp = viewport();
    const Rect vr = vp->rect();
    _viewBounds = {vr.min(), vr.max()};
    RectTransform* c = _content.get();
    if (!c) {
        _contentBounds = _viewBounds;
        return;
    }
    const auto corners = c->GetWorldCorners();
    Vector2 mn(Mathf::Infinity, Mathf::Infinity), mx(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& w : corners) {
        Vector2 p;
        // World x and y serve as screen pixels here, which relies on the units of a screen-space
        // canvas.
        if (!vp->ScreenPointToLocalPoint(Vector2(w.x, w.y), p)) {
            _contentBounds = _viewBounds;
            return;
        }
        mn = Vector2::Min(mn, p);
        mx = Vector2::Max(mx, p);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests at the
    // pivot's side instead of being pushed to an edge.
    Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
    const Vector2 excess = _viewBounds.size() - size;
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0) {
            // Example: in a view of 0..100, content at 40..100 with pivot y 1 has an excess of 40,
            // so its centre goes from 70 to 50 and its box becomes 0..100, which needs no
            // correction.
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = _viewBounds.size()[a];
        }
    }
    _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns what to add to a move of delta so that the content covers the view again; a locked axis
// gets zero. With a view of 0..100 and content of 0..300, a delta of 20 would put the lower edge
// at 20, so the offset is -20.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    const Vector2 mn = _contentBounds.min + delta, mx = _contentBounds.max + delta;
    if (_horizontal) {
        if (mn.x > _viewBounds.min.x)
            offset.x = _viewBounds.min.x - mn.x;
        else if (mx.x < _viewBounds.max.x)
            offset.x = _viewBounds.max.x - mx.x;
    }
    if (_vertical) {
        // The top edge wins when both could apply: lists start at their top.
        if (mx.y < _viewBounds.max.y)
            offset.y = _viewBounds.max.y - mx.y;
        else if (mn.y > _viewBounds.min.y)
            offset.y = _viewBounds.min.y - mn.y;
    }
    return offset;
}

// Turns an overshoot into the smaller distance shown while dragging, with the same sign and
// flattening out towards viewSize. For an overshoot of 100 in a view of 100 it gives (1 - 1 /
// 1.55) * 100, about 35. With no view size it returns the overshoot unchanged, which avoids the
// division.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (!(viewSize > 0)) return over;
    return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(over);
}

// A locked axis keeps its current coordinate, so callers can pass a full position. The bounds are
// measured again only after a real change.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = _content.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) {
        c->setAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // A frame of zero length skips all motion, since the speed estimate below divides by dt.
    if (dt > 0) {
        if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
            Vector2 position = c->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                if ((a == 0 && !_horizontal) || (a == 1 && !_vertical)) {
                    _velocity[a] = 0;
                    continue;
                }
                if (_movementType == MovementType::Elastic && offset[a] != 0) {
                    float speed = _velocity[a];
                    // A wheel turn since the last pass triples the smoothing time, for example
                    // from 0.1 to 0.3 seconds, so the content is pulled back more gently.
                    const float smooth = _scrolling ? _elasticity * 3 : _elasticity;
                    position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, smooth,
                                                    Mathf::Infinity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    _velocity[a] = speed;
                } else if (_inertia) {
                    // Raising the rate to the power dt makes the slowdown independent of the frame
                    // rate: at 0.135, two steps of half a second keep about 0.367 each, together
                    // 0.135 again.
                    _velocity[a] *= std::pow(_decelerationRate, dt);
                    if (std::fabs(_velocity[a]) < 1) _velocity[a] = 0;
                    position[a] += _velocity[a] * dt;
                } else {
                    _velocity[a] = 0;
                }
            }
            // The bounds still describe the content where it stands, so the correction is asked
            // for the distance from there, and the glide ends on the edge instead of beyond it.
            if (_movementType == MovementType::Clamped)
                position += CalculateOffset(position - c->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia && _hasPrev) {
            const Vector2 v = (c->anchoredPosition() - _prevPosition) / dt;
            // Blends towards the measured speed, a fifth of the way in a 0.02 second frame, which
            // evens out jitter. What has built up at release carries on as the glide.
            _velocity = Vector2::Lerp(_velocity, v, dt * 10);
        }
    }
    const Vector2 now = c->anchoredPosition();
    // Comparing positions once per pass merges several moves into one event and also catches moves
    // made outside this class. The first pass only records the position. Because now was read
    // before the listeners run, a move made by one of them is noticed in the next pass.
    if (!_hasPrev || now != _prevPosition) {
        if (_hasPrev) onValueChanged.Invoke(normalizedPosition());
        _prevPosition = now;
        _hasPrev = true;
    }
    _scrolling = false;
}

// An interrupted drag does not resume after enabling, because OnDrag needs a new OnBeginDrag.
void ScrollRect::OnDisable() {
    _dragging = false;
    _scrolling = false;
    _velocity = Vector2::zero();
}

// Pressing halts a glide even when the pointer never travels far enough to begin a drag.
void ScrollRect::OnInitializePotentialDrag(const PointerEventData& e) {
    if (IsPrimary(e)) _velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!IsPrimary(e) || !isActiveAndEnabled() || !_content) return;
    UpdateBounds();
    // From where the pointer went down, so the content stays under the finger instead of lagging
    // by the drag threshold.
    if (!viewport()->ScreenPointToLocalPoint(e.pressPosition, _pointerStartLocal)) return;
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

// The position is worked out from the start of the drag rather than from the last event, so
// rounding and edge corrections do not add up over a long drag.
void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!_dragging || !IsPrimary(e) || !isActiveAndEnabled() || !_content) return;
    Vector2 local;
    if (!viewport()->ScreenPointToLocalPoint(e.position, local)) return;
    UpdateBounds();
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    const Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    // Puts the content exactly on the edge; the elastic case then gives back a damped part of the
    // overshoot.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        // Past the end the content follows the finger less and less, like a rubber band.
        const Vector2 view = _viewBounds.size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (IsPrimary(e)) _dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData&, const Vector2& scrollDelta) {
    if (!isActiveAndEnabled() || !_content) return;
    UpdateBounds();
    // Wheel up (positive) shows what lies above, so the content moves down.
    Vector2 delta(scrollDelta.x, -scrollDelta.y);
    // With one axis enabled, the stronger wheel component drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    _scrolling = true;
    Vector2 position = _content->anchoredPosition() + delta * _scrollSensitivity;
    // Only the clamped type is held at the edge here; an elastic overshoot is left for LateUpdate
    // to bring back.
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - _content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// The share of the hidden length that lies before the view's lower edge: content of 300 starting
// at -50 under a view of 0..100 gives 50 / 200 = 0.25. Content that fits has no hidden length to
// divide by, so the result is 1 or 0 by which side it sits on.
float ScrollRect::NormalizedOnAxis(int a) const {
    UpdateBounds();
    const float content = _contentBounds.size()[a], view = _viewBounds.size()[a];
    if (content <= view + 1e-4f) return _viewBounds.min[a] > _contentBounds.min[a] ? 1.f : 0.f;
    return (_viewBounds.min[a] - _contentBounds.min[a]) / (content - view);
}

// Inverse of NormalizedOnAxis: 0.25 with 200 hidden and the view starting at 0 puts the content's
// lower edge at -50. The value is not clamped, so one outside 0..1 goes past the ends, and a
// locked axis is moved as well.
void ScrollRect::SetNormalizedOnAxis(float value, int a) {
    RectTransform* c = _content.get();
    if (!c || std::isnan(value)) return;
    UpdateBounds();
    const float hidden = _contentBounds.size()[a] - _viewBounds.size()[a];
    const float wantMin = _viewBounds.min[a] - value * hidden;
    Vector2 position = c->anchoredPosition();
    const float next = position[a] + wantMin - _contentBounds.min[a];
    // A difference of 0.01 or less counts as already there, and then a running glide keeps its
    // velocity.
    if (std::fabs(position[a] - next) > 0.01f) {
        position[a] = next;
        c->setAnchoredPosition(position);
        _velocity[a] = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(NormalizedOnAxis(0), NormalizedOnAxis(1));
}
void ScrollRect::setNormalizedPosition(const Vector2& p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float p) {
    SetNormalizedOnAxis(p, 0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
void ScrollRect::setVerticalNormalizedPosition(float p) {
    SetNormalizedOnAxis(p, 1);
}

}  // namespace engine
