/*
 * Places a rectangle relative to its parent's and keeps that layout in step with the Transform's
 * local position. Either side may change: Sync compares the Transform with the last local position
 * recorded here to decide which one wins, and Write pushes the layout out. The setters sync,
 * change their fields, then write, so a move made through the Transform is not lost. Sizes are
 * worked out on request from the parent chain, while world and screen queries first sync the
 * ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

RectTransform* RectTransform::Of(const Component* c) {
    return c ? c->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Require(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect();
}

Rect RectTransform::rect() const {
    const Rect pr = parentRect();
    // The anchors take a share of the parent and the size delta adds to it: a parent 400 wide with
    // anchors 0.25 and 0.75 and a delta of -20 gives 400 * 0.5 - 20 = 180. The pivot is the local
    // origin, so a pivot of 0.5 puts the left edge at -90.
    const Vector2 size(pr.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                       pr.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y);
    return Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

// The anchored position is measured from this point, found by the pivot's place between the two
// anchors. In a parent running from -200 to 200, anchors 0.25 and 0.75 with pivot 0 give -200 +
// 400 * 0.25 = -100.
Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
    const Vector2 anchor(_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                         _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y);
    return Vector2(parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y);
}

void RectTransform::Sync() const {
    Transform* t = transform();
    const Vector3 lp = t->localPosition();
    const Vector2 local(lp.x, lp.y);
    const Rect pr = parentRect();
    if (!_bound || local != _writtenLocal) {
        // First look, or moved through the Transform (a tween, SetParent keeping the world
        // position): the Transform is right and the anchored position follows it.
        _anchoredPosition = local - ReferencePoint(pr);
        // A later Sync takes any other x or y as a move made through the Transform.
        _writtenLocal = local;
        _bound = true;
        return;
    }
    // The parent may have been resized or replaced: keep the anchored position.
    const Vector2 want = ReferencePoint(pr) + _anchoredPosition;
    if (want != local) t->setLocalPosition(Vector3(want.x, want.y, lp.z));
    _writtenLocal = want;
}

void RectTransform::SyncChain() const {
    // Ancestors first: a child's placement reads its parent's.
    if (const RectTransform* p = parentRectTransform()) p->SyncChain();
    Sync();
}

// Unlike Sync, this does not look for a move made through the Transform and would overwrite it, so
// the setters sync first.
void RectTransform::Write() const {
    Transform* t = transform();
    const Vector3 lp = t->localPosition();
    const Vector2 want = ReferencePoint(parentRect()) + _anchoredPosition;
    if (want != Vector2(lp.x, lp.y)) t->setLocalPosition(Vector3(want.x, want.y, lp.z));
    _writtenLocal = want;
    _bound = true;
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

void RectTransform::setAnchoredPosition(const Vector2& v) {
    Sync();
    _anchoredPosition = v;
    Write();
}

void RectTransform::setAnchorMin(const Vector2& v) {
    // Must come before the change: Sync may derive the anchored position from the anchors, and the
    // new ones would give a different offset.
    Sync();
    _anchorMin = v;
    Write();
}

void RectTransform::setAnchorMax(const Vector2& v) {
    Sync();
    _anchorMax = v;
    Write();
}

void RectTransform::setPivot(const Vector2& v) {
    Sync();
    _pivot = v;
    Write();
}

void RectTransform::setSizeDelta(const Vector2& v) {
    Sync();
    _sizeDelta = v;
    Write();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::setOffsetMin(const Vector2& v) {
    Sync();
    // Moves the lower left corner and leaves the upper right where it is. With size delta 100,
    // pivot 0.5 and anchored position 0, setting -40 gives an offset of 10, a delta of 90 and a
    // position of 5, so offsetMax is still 5 + 45 = 50.
    const Vector2 offset = v - (_anchoredPosition - Vector2::Scale(_sizeDelta, _pivot));
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::one() - _pivot);
    Write();
}

void RectTransform::setOffsetMax(const Vector2& v) {
    Sync();
    const Vector2 offset = v - (_anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot));
    _sizeDelta += offset;
    // The pivot point moves by only its share of the growth, which leaves offsetMin as it was.
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    Write();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const int i = static_cast<int>(axis);
    const Rect pr = parentRect();
    const float parentSize = i == 0 ? pr.width : pr.height;
    // Takes off the part that the anchors supply: a size of 300 in a parent 400 wide with anchors
    // 0 and 1 needs a delta of -100.
    _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    Write();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    const float anchor = far ? 1.f : 0.f;
    _anchorMin[i] = anchor;
    _anchorMax[i] = anchor;
    _sizeDelta[i] = size;
    // From a far edge, inward is negative: inset 10, size 50 and pivot 0.5 give -10 - 25 = -35
    // from the right, but 35 from the left.
    _anchoredPosition[i] = far ? -inset - size * (1.f - _pivot[i]) : inset + size * _pivot[i];
    Write();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    // The order is lower left, upper left, upper right, lower right.
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    std::array<Vector3, 4> c = GetLocalCorners();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (Vector3& p : c) p = m.MultiplyPoint3x4(p);
    return c;
}

Rect RectTransform::worldRect() const {
    const auto c = GetWorldCorners();
    // These are axis-aligned bounds, so for a rotated rectangle they cover more than the rectangle
    // itself.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    SyncChain();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector3 origin = m.GetPosition();
    const Vector3 ax = m.MultiplyVector(Vector3(1, 0, 0));
    const Vector3 ay = m.MultiplyVector(Vector3(0, 1, 0));
    // The screen ray of an overlay canvas runs along z through the pixel, so only the x and y of
    // the rectangle's axes matter: solve origin + u * ax + v * ay == point in the screen plane.
    // (Solving in 2D also copes with a zero z scale, which a full inverse would not.)
    const float det = ax.x * ay.y - ax.y * ay.x;
    const float scale = std::max(ax.x * ax.x + ax.y * ax.y, ay.x * ay.x + ay.y * ay.y);
    // The negated test also rejects a NaN determinant. The limit grows with the squared axis
    // length, so it catches axes that are nearly parallel or collapsed at different scales;
    // localPoint is then left untouched.
    if (!(std::fabs(det) > 1e-9f * std::max(scale, 1e-12f))) return false;
    const float dx = screenPoint.x - origin.x, dy = screenPoint.y - origin.y;
    localPoint = Vector2((dx * ay.y - dy * ay.x) / det, (ax.x * dy - ax.y * dx) / det);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    // The rectangle is tested only after a successful conversion, since local holds no result
    // otherwise.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine
