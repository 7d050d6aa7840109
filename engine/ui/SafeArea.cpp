/*
 * Turns the canvas system's safe rectangle into anchors on the object's own RectTransform. Start
 * and Update both go through Refresh, which touches the layout only when the safe rectangle or the
 * screen size differs from the last pair it handled.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Apply(RectTransform& rt, const Rect& safe, const Vector2& screen) {
    // The negated comparisons refuse NaN as well as zero and negative sizes before the divisions
    // below.
    if (!(screen.x > 0) || !(screen.y > 0)) return;
    const Vector2 mn(Mathf::Clamp01(safe.xMin() / screen.x), Mathf::Clamp01(safe.yMin() / screen.y));
    const Vector2 mx(Mathf::Clamp01(safe.xMax() / screen.x), Mathf::Clamp01(safe.yMax() / screen.y));
    rt.setAnchorMin(mn);
    // Max keeps the upper anchor from falling below the lower one.
    rt.setAnchorMax(Vector2::Max(mn, mx));
    rt.setOffsetMin(Vector2::zero());
    rt.setOffsetMax(Vector2::zero());
}

void SafeArea::Start() {
    Refresh();
}
void SafeArea::Update() {
    Refresh();
}

void SafeArea::Refresh() {
    CanvasSystem& cs = CanvasSystem::Get();
    const Rect safe = cs.safeArea();
    const Vector2 screen = cs.screenSize();
    if (_hasApplied && safe == _applied && screen == _screen) return;
    Apply(*RectTransform::Require(gameObject()), safe, screen);
    _applied = safe;
    _screen = screen;
    _hasApplied = true;
}

}  // namespace engine
