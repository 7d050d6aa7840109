#pragma once
// Rectangle layout of a UI object, next to its Transform: anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own), the pivot's offset from the anchors and the size
// beyond the anchors' span. The world placement stays in the Transform (tweens and game code move
// UI objects through it); the rectangle keeps the Transform's local position in step with the
// anchors whenever either side changes, so both views always agree.
//
// Units are the parent's local units; for a screen-space canvas one world unit is one screen pixel
// (the canvas root carries the canvas scale in its local scale).
//
//   auto* rt = go->AddComponent<RectTransform>();
//   rt->setAnchorMin({0, 1}); rt->setAnchorMax({0, 1});   // top-left corner of the parent
//   rt->setPivot({0, 1});
//   rt->setAnchoredPosition({20, -20});                    // 20 right of and 20 below it
//   rt->setSizeDelta({200, 60});
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    // Setting anchors or the pivot keeps anchoredPosition and sizeDelta, so the rectangle moves.
    Vector2 anchorMin() const { return _anchorMin; }
    void setAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return _anchorMax; }
    void setAnchorMax(const Vector2& v);
    Vector2 pivot() const { return _pivot; }
    void setPivot(const Vector2& v);
    // Position of the pivot relative to the anchor reference point (the anchors' span interpolated
    // by the pivot).
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(const Vector2& v);
    // Size minus the anchors' span of the parent.
    Vector2 sizeDelta() const { return _sizeDelta; }
    void setSizeDelta(const Vector2& v);
    // Lower-left corner relative to the lower-left anchor, upper-right corner relative to the
    // upper-right anchor.
    Vector2 offsetMin() const;
    void setOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void setOffsetMax(const Vector2& v);

    // The rectangle in this object's local space (the pivot is at the origin).
    Rect rect() const;
    // The parent's rect(), or an empty rectangle when the parent has no RectTransform.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // Axis-aligned bounds of the world corners (screen pixels under a screen-space canvas).
    Rect worldRect() const;

    // Size along one axis with the anchors left as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends to one parent edge, inset from it by inset, with this size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The screen point (pixels) on this rectangle's plane in local coordinates; false when the
    // plane is seen edge-on.
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    // The screen point falls inside the rectangle (min edges inside, max edges outside).
    bool ContainsScreenPoint(const Vector2& screenPoint) const;

    // Brings the Transform's local position in line with the layout (picking up any move made
    // through the Transform first). Getters that depend on placement do it for themselves; the
    // canvas does it for a whole tree once per frame.
    void Sync() const;
    // Sync for this object and every ancestor with a RectTransform, top down.
    void SyncChain() const;

    // The RectTransform of an object, or null.
    static RectTransform* Of(const Component* c);
    // The object's RectTransform, added when it has none (UI components call it so that a widget
    // made in code needs no separate AddComponent<RectTransform>()).
    static RectTransform* Require(GameObject* go);

private:
    Vector2 ReferencePoint(const Rect& parent) const;
    void Write() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.f, 100.f};
    mutable Vector2 _anchoredPosition;
    // The local position last written, to notice moves made through the Transform.
    mutable Vector2 _writtenLocal;
    mutable bool _bound = false;
};

}  // namespace engine
