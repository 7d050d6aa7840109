/*
 * Draws a tree of UI objects as one overlay and keeps its root rectangle fitted to the screen.
 * While enabled, a canvas has a drawer registered with the render system, whose callback is Draw;
 * that lays the root out, flattens the tree into _items through Collect, and plays the list into
 * the batch. The order matters, since the clips in the list are read from world rectangles that
 * depend on the layout. A canvas inside another also registers a drawer, but its Draw returns
 * early and the root's list covers its graphics.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    // Rectangles that miss each other give a zero size instead of a negative one: x ranges 0 to 10
    // and 20 to 30 yield x0 = 20 and x1 = 20.
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
    const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(x0, y0, x1, y1);
}
}  // namespace

Canvas* Canvas::Of(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, because Of would find this canvas on its own object.
    const Transform* p = transform()->parent();
    return !p || !Of(p->gameObject());
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* c = root; c;) {
        root = c;
        const Transform* p = c->transform()->parent();
        c = p ? Of(p->gameObject()) : nullptr;
    }
    return root;
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Require(gameObject());
}

void Canvas::setSortingOrder(int order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    // Only a canvas that is drawing re-registers: one set up before its OnEnable (a scene being
    // built) registers once, there, and would otherwise leave a second drawer behind.
    if (_drawer) {
        // Re-registering puts it last among equal orders, as the render system does with drawers.
        DetachDrawer();
        AttachDrawer();
    }
}

void Canvas::setScaleFactor(float factor) {
    // Zero, negative and NaN factors become 1, since UpdateLayout divides by this.
    _scaleFactor = factor > 0 ? factor : 1.f;
}

void Canvas::Awake() {
    RectTransform::Require(gameObject());
}

void Canvas::OnEnable() {
    AttachDrawer();
}

void Canvas::OnDisable() {
    DetachDrawer();
}

void Canvas::AttachDrawer() {
    Runtime& rt = Runtime::Current();
    rt.GetSystem<CanvasSystem>().Add(this);
    rt.GetSystem<EventSystem>();  // a canvas on screen wants its pointer events
    // The callback holds a bare this, so DetachDrawer must remove it before the canvas is gone.
    _drawer = rt.GetSystem<RenderSystem>()
                  .AddOverlayDrawer([this](SpriteBatch& batch) { Draw(batch); }, _sortingOrder)
                  .id;
}

void Canvas::DetachDrawer() {
    // Find, not Get: during runtime tear-down the systems may already be going.
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return;
    if (auto* cs = rt->FindSystem<CanvasSystem>()) cs->Remove(this);
    if (auto* rs = rt->FindSystem<RenderSystem>(); rs && _drawer)
        rs->RemoveOverlayDrawer(OverlayDrawerHandle{_drawer});
    _drawer = 0;
}

void Canvas::UpdateLayout(const Vector2& screen) {
    _screen = Vector2(std::max(screen.x, 1.f), std::max(screen.y, 1.f));
    if (!isRootCanvas()) return;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        setScaleFactor(scaler->ComputeScaleFactor(_screen));
    const float k = _scaleFactor;
    RectTransform* rt = rectTransform();
    if (rt->anchorMin() != Vector2::zero()) rt->setAnchorMin(Vector2::zero());
    if (rt->anchorMax() != Vector2::zero()) rt->setAnchorMax(Vector2::zero());
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->setPivot(Vector2(0.5f, 0.5f));
    // A 1920 by 1080 screen with k = 2 gives a 960 by 540 canvas, scaled by 2 and centred at (960,
    // 540); with both anchors at zero, the size delta is the size itself.
    const Vector2 size = _screen / k;
    if (rt->sizeDelta() != size) rt->setSizeDelta(size);
    const Vector3 scale(k, k, k);
    if (transform()->localScale() != scale) transform()->setLocalScale(scale);
    const Vector2 centre = _screen * 0.5f;
    if (!transform()->parent()) {
        if (rt->anchoredPosition() != centre) rt->setAnchoredPosition(centre);
    } else {
        // Below a parent the centre has to be set in world space, and z is left as it was.
        const Vector3 p = transform()->position();
        if (p.x != centre.x || p.y != centre.y) transform()->setPosition(Vector3(centre.x, centre.y, p.z));
        rt->Sync();
    }
}

// The returned list is a member, so the next call, including the one in Draw, overwrites it.
const std::vector<Canvas::Item>& Canvas::BuildItems() {
    _items.clear();
    if (isActiveAndEnabled()) Collect(transform(), 1.f, true, false, Rect());
    return _items;
}

void Canvas::Collect(Transform* t, float alpha, bool blocks, bool clipped, const Rect& clip) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (auto* rt = go->GetComponent<RectTransform>()) rt->Sync();
    Mask* mask = nullptr;
    // Groups and masks are read before any graphic is added, so a graphic gets their effect even
    // when it comes first among the components. Two nested groups of alpha 0.5 give 0.25, while
    // one with ignoreParentGroups starts over from its own value.
    for (auto& c : go->components()) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups()) {
                alpha = g->alpha();
                blocks = g->blocksRaycasts();
            } else {
                alpha *= g->alpha();
                blocks = blocks && g->blocksRaycasts();
            }
        } else if (auto* m = dynamic_cast<Mask*>(comp)) {
            if (m->enabled()) mask = m;
        } else if (auto* nested = dynamic_cast<Canvas*>(comp);
                   nested && nested != this && !nested->enabled()) {
            // This leaves before any PushClip is added, so pushes and pops stay paired.
            return;  // a switched-off inner canvas hides its part of the tree
        }
    }
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        Item item;
        item.graphic = g;
        item.alpha = alpha;
        item.blocksRaycasts = blocks;
        // A hidden mask graphic stays in the list, only not drawn, and keeps its raycast flag.
        item.drawn = !(mask && !mask->showMaskGraphic());
        item.clipped = clipped;
        // The mask's own graphic gets the outer clip; the narrowed one is for the children.
        item.clip = clip;
        _items.push_back(item);
    }
    Rect inner = clip;
    if (mask) {
        const Rect r = mask->rectTransform()->worldRect();
        // Stored as the full intersection, so an item's clip can be used without looking at the
        // masks above it.
        inner = clipped ? Intersect(clip, r) : r;
        Item push;
        push.kind = Item::Kind::PushClip;
        push.clipped = true;
        push.clip = inner;
        _items.push_back(push);
    }
    for (Transform* child : t->children()) Collect(child, alpha, blocks, clipped || mask, inner);
    if (mask) {
        Item pop;
        pop.kind = Item::Kind::PopClip;
        _items.push_back(pop);
    }
}

void Canvas::Draw(SpriteBatch& batch) {
    if (!isRootCanvas() || !isActiveAndEnabled()) return;
    UpdateLayout(batch.screenSize());
    BuildItems();
    for (const Item& item : _items) {
        switch (item.kind) {
            case Item::Kind::PushClip:
                batch.PushClipRect(item.clip);
                break;
            case Item::Kind::PopClip:
                batch.PopClipRect();
                break;
            case Item::Kind::Graphic:
                if (item.drawn && item.alpha > 0) item.graphic->Draw(batch, item.alpha);
                break;
        }
    }
}

}  // namespace engine
