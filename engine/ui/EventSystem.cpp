/*
 * Keeps one state record per pointer id between frames and compares it with the new input to
 * decide which events to send. OnFrameBegin turns touches or the mouse into a pointer list for
 * Process, which raycasts for each pointer and then handles hover, press, drag, release and scroll
 * in that order. Raycasts read the canvases' draw lists, which are rebuilt when the dirty flag is
 * set; the steps that send events set it, since handlers may change the tree. For the same reason
 * targets are held as Ref and read again after handlers have run.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IScrollHandler.h"

namespace engine {

namespace {

// Active, enabled behaviours of an object that implement I.
template <class I>
std::vector<Ref<Behaviour>> HandlersOn(GameObject* go) {
    std::vector<Ref<Behaviour>> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) out.emplace_back(b);
    }
    return out;
}

template <class I>
bool HasHandler(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) return true;
    }
    return false;
}

// The nearest object at or above go with a handler of I.
template <class I>
GameObject* HandlerAbove(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls f on each handler of I on the object; the list is taken first, so handlers that add or
// remove components meanwhile do not disturb the walk.
template <class I, class F>
void ExecuteInterface(GameObject* go, F&& f) {
    for (auto& ref : HandlersOn<I>(go)) {
        Behaviour* b = ref.get();
        // Checked again because an earlier handler in this walk may have removed or disabled this
        // one.
        if (b && b->isActiveAndEnabled()) f(*dynamic_cast<I*>(b));
    }
}

// Calls a Behaviour pointer hook on every active behaviour of the object.
void ExecuteHook(GameObject* go, void (Behaviour::*hook)(const PointerEventData&),
                 const PointerEventData& e) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
            targets.emplace_back(b);
    for (auto& ref : targets) {
        Behaviour* b = ref.get();
        if (b && b->isActiveAndEnabled()) (b->*hook)(e);
    }
}

// Number of ancestors, 0 for a root object; UpdateHover sorts its exits by it.
int Depth(const GameObject* go) {
    int d = 0;
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) ++d;
    return d;
}

}  // namespace

EventSystem::EventSystem() = default;

EventSystem& EventSystem::current() {
    return Runtime::Current().GetSystem<EventSystem>();
}

void EventSystem::setEnabled(bool on) {
    if (on == _enabled) return;
    // Must run before the flag is cleared, since Process returns at once when disabled. The empty
    // list makes every known pointer count as gone, which sends the pending up, end-drag and exit
    // events.
    if (!on) Process({});
    _enabled = on;
}

EventSystem::PointerState* EventSystem::Find(int id) {
    for (auto& s : _pointers)
        if (s.id == id) return &s;
    return nullptr;
}

const EventSystem::PointerState* EventSystem::Find(int id) const {
    for (auto& s : _pointers)
        if (s.id == id) return &s;
    return nullptr;
}

// Layout comes before the draw list of each canvas. Raycast calls this only while the dirty flag
// is set, so pointers in one frame share the lists until an event is sent.
void EventSystem::RefreshItems() {
    CanvasSystem& cs = Runtime::Current().GetSystem<CanvasSystem>();
    const Vector2 screen = cs.screenSize();
    for (Canvas* c : cs.RootCanvases()) {
        c->UpdateLayout(screen);
        c->BuildItems();
    }
    _itemsDirty = false;
}

// Walks canvases and their items backwards, so what draws last is tested first. Without a list to
// fill it stops at the first hit; with one it goes on and collects the rest, still returning the
// topmost.
GameObject* EventSystem::Raycast(const Vector2& p, std::vector<GameObject*>* all) {
    if (_itemsDirty) RefreshItems();
    const std::vector<Canvas*> canvases = Runtime::Current().GetSystem<CanvasSystem>().RootCanvases();
    GameObject* top = nullptr;
    for (auto ci = canvases.rbegin(); ci != canvases.rend(); ++ci) {
        const auto& items = (*ci)->items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->kind != Canvas::Item::Kind::Graphic) continue;
            Graphic* g = it->graphic;
            if (!it->blocksRaycasts || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
            if (it->clipped && !it->clip.Contains(p)) continue;
            if (!g->Raycast(p)) continue;
            if (!top) top = g->gameObject();
            if (!all) return top;
            all->push_back(g->gameObject());
        }
    }
    return top;
}

GameObject* EventSystem::RaycastTop(const Vector2& screenPoint) {
    // The scene may have changed since the last frame was processed, so a query from game code
    // starts from fresh lists.
    _itemsDirty = true;
    return Raycast(screenPoint, nullptr);
}

std::vector<GameObject*> EventSystem::RaycastAll(const Vector2& screenPoint) {
    _itemsDirty = true;
    std::vector<GameObject*> out;
    Raycast(screenPoint, &out);
    return out;
}

bool EventSystem::IsPointerOverUI() const {
    for (const auto& s : _pointers)
        if (s.over) return true;
    return false;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    const PointerState* s = Find(pointerId);
    return s && s->over;
}

GameObject* EventSystem::GetPointerEnter(int pointerId) const {
    const PointerState* s = Find(pointerId);
    return s ? s->enter.get() : nullptr;
}

GameObject* EventSystem::GetPointerPress(int pointerId) const {
    const PointerState* s = Find(pointerId);
    return s ? s->press.get() : nullptr;
}

PointerEventData EventSystem::MakeData(const PointerState& s, const Vector2& delta) const {
    PointerEventData e;
    e.pointerId = s.id;
    e.position = s.position;
    e.delta = delta;
    e.pressPosition = s.pressPosition;
    e.dragging = s.dragging;
    return e;
}

void EventSystem::UpdateHover(PointerState& s, GameObject* target, const PointerEventData& e) {
    // A null target does not return here: s.enter also reads null once its object is destroyed,
    // while ancestors in s.hovered may still be owed their exit.
    if (target == s.enter.get() && target) return;
    // The target and all its ancestors. Moving from A to its sibling B under a panel P keeps P in
    // both sets, so only A gets an exit and only B an enter.
    std::vector<GameObject*> chain;
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        chain.push_back(t->gameObject());
    // Leave what is no longer under the pointer, deepest first.
    std::vector<GameObject*> leaving;
    std::vector<Ref<GameObject>> kept;
    for (auto& ref : s.hovered) {
        GameObject* go = ref.get();
        if (!go) continue;
        if (std::find(chain.begin(), chain.end(), go) != chain.end())
            kept.push_back(ref);
        else
            leaving.push_back(go);
    }
    std::stable_sort(leaving.begin(), leaving.end(),
                     [](const GameObject* a, const GameObject* b) { return Depth(a) > Depth(b); });
    s.hovered = kept;
    s.enter = target;
    if (!leaving.empty()) _itemsDirty = true;  // handlers may change the tree
    for (GameObject* go : leaving) ExecuteHook(go, &Behaviour::OnPointerExit, e);
    // Enter what is newly under it, from the hit upwards.
    for (GameObject* go : chain) {
        const bool already = std::any_of(s.hovered.begin(), s.hovered.end(),
                                         [go](const Ref<GameObject>& r) { return r.get() == go; });
        if (already) continue;
        s.hovered.emplace_back(go);
        _itemsDirty = true;
        ExecuteHook(go, &Behaviour::OnPointerEnter, e);
    }
}

// Press and drag targets are searched separately from the same hit, so a button inside a scrolled
// list can take the press while the list waits for a drag. The click handler is looked for only
// when nothing above the hit handles the down, and it gets no event yet.
void EventSystem::Press(PointerState& s, GameObject* hit, PointerEventData& e) {
    s.pressed = true;
    s.pressPosition = s.position;
    s.eligibleForClick = true;
    s.dragging = false;
    e.pressPosition = s.position;
    e.dragging = false;
    _itemsDirty = true;
    GameObject* target = HandlerAbove<IPointerDownHandler>(hit);
    if (target)
        ExecuteHook(target, &Behaviour::OnPointerDown, e);
    else
        target = HandlerAbove<IPointerClickHandler>(hit);
    s.press = target;
    GameObject* drag = HandlerAbove<IDragHandler>(hit);
    s.drag = drag;
    s.useDragThreshold = true;
    if (drag) {
        ExecuteInterface<IDragHandler>(drag, [&](IDragHandler& h) {
            h.OnInitializePotentialDrag(e);
            // One handler that opts out lifts the threshold for the whole drag target.
            if (!h.usesDragThreshold()) s.useDragThreshold = false;
        });
    }
}

void EventSystem::Drag(PointerState& s, PointerEventData& e, bool moved) {
    GameObject* drag = s.drag.get();
    if (!s.pressed || !drag || !moved) return;
    if (!s.dragging) {
        const float t = static_cast<float>(_dragThreshold);
        // Squared lengths avoid a root. With the default threshold of 10, a move of (6, 7) gives
        // 85 < 100 and waits, while (6, 8) gives 100 and starts the drag.
        if (s.useDragThreshold && (s.position - s.pressPosition).sqrMagnitude() < t * t) return;
        s.dragging = true;
        e.dragging = true;
        _itemsDirty = true;
        ExecuteInterface<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(e); });
    }
    // An object that is both press and drag target keeps its press here, so its up is sent on
    // release instead.
    if (GameObject* press = s.press.get(); press && press != drag) {
        // The drag takes the press over: a button under a scrolled list must not click.
        ExecuteHook(press, &Behaviour::OnPointerUp, e);
        s.eligibleForClick = false;
        s.press = nullptr;
    }
    _itemsDirty = true;
    // s.drag is read again because the handlers called above may have destroyed the object; a null
    // target is simply skipped.
    ExecuteInterface<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerState& s, GameObject* hit, PointerEventData& e, bool canceled) {
    e.dragging = s.dragging;
    _itemsDirty = true;
    GameObject* press = s.press.get();
    if (press) ExecuteHook(press, &Behaviour::OnPointerUp, e);
    // The handler is searched from what is under the pointer now, so releasing over another child
    // of the same button still clicks. A press target that only handles the down never equals the
    // result and gets no click.
    if (!canceled && press && s.eligibleForClick && press == HandlerAbove<IPointerClickHandler>(hit))
        ExecuteHook(press, &Behaviour::OnPointerClick, e);
    s.eligibleForClick = false;
    s.press = nullptr;
    // End-drag goes out after up and click, and only if a begin was sent; a press that stayed
    // within the threshold ends without it.
    if (GameObject* drag = s.drag.get(); drag && s.dragging)
        ExecuteInterface<IDragHandler>(drag, [&](IDragHandler& h) { h.OnEndDrag(e); });
    s.dragging = false;
    s.drag = nullptr;
    s.pressed = false;
}

void EventSystem::Process(const std::vector<PointerInput>& pointers) {
    if (!_enabled) return;
    if (!Runtime::TryCurrent()) return;
    _itemsDirty = true;
    std::vector<int> seen;
    for (const PointerInput& in : pointers) {
        if (std::find(seen.begin(), seen.end(), in.pointerId) != seen.end())
            continue;  // one entry per pointer
        seen.push_back(in.pointerId);
        PointerState* sp = Find(in.pointerId);
        if (!sp) {
            _pointers.push_back(PointerState{});
            sp = &_pointers.back();
            sp->id = in.pointerId;
            // Starting at the input's own position makes the first delta zero, so a new pointer
            // does not appear to have jumped.
            sp->position = in.position;
        }
        // Handlers run below and may switch the system off (which clears _pointers): work on a
        // copy and store it back if the pointer is still known.
        PointerState s = *sp;
        const Vector2 delta = in.position - s.position;
        s.position = in.position;
        GameObject* hit = Raycast(s.position, nullptr);
        s.over = hit;
        PointerEventData e = MakeData(s, delta);
        // New state starts unpressed, so a pointer first seen while held counts as a press in that
        // frame.
        const bool pressedNow = in.pressed && !s.pressed;
        const bool releasedNow = !in.pressed && s.pressed;
        const bool hovers = in.hover == Hover::Always || (in.hover == Hover::WhilePressed && in.pressed);

        if (pressedNow) {
            // Hover goes first so that a finger, which arrives and presses in one frame, enters an
            // object before it sends the down.
            if (in.hover != Hover::Never) UpdateHover(s, hit, e);
            Press(s, hit, e);
        } else if (hovers) {
            UpdateHover(s, hit, e);
        }
        // Runs before Release, while s.pressed is still set, so movement in the frame of the
        // release is delivered and can still turn a click into a drag.
        Drag(s, e, delta != Vector2::zero());
        if (releasedNow) {
            Release(s, hit, e, in.canceled);
            // A lifted finger is over nothing any more, so its exits follow the release in the
            // same frame.
            if (in.hover == Hover::WhilePressed) UpdateHover(s, nullptr, e);
        }
        if (in.scrollDelta != Vector2::zero() && hit) {
            if (GameObject* target = HandlerAbove<IScrollHandler>(hit)) {
                _itemsDirty = true;
                ExecuteInterface<IScrollHandler>(target,
                                                 [&](IScrollHandler& h) { h.OnScroll(e, in.scrollDelta); });
            }
        }
        if (PointerState* back = Find(in.pointerId)) *back = std::move(s);
    }
    // Pointers that went away.
    for (std::size_t i = 0; i < _pointers.size();) {
        if (std::find(seen.begin(), seen.end(), _pointers[i].id) != seen.end()) {
            ++i;
            continue;
        }
        // Copied and erased before any event goes out, so handlers that ask about this pointer
        // find it unknown. The index stays, as the next entry has moved into this slot.
        PointerState s = _pointers[i];
        _pointers.erase(_pointers.begin() + static_cast<std::ptrdiff_t>(i));
        PointerEventData e = MakeData(s, Vector2::zero());
        // The null hit and the canceled flag both rule out a click.
        if (s.pressed) Release(s, nullptr, e, true);
        UpdateHover(s, nullptr, e);
    }
}

void EventSystem::OnFrameBegin() {
    if (!_enabled || !_readsInput) return;
    InputSystem& in = Runtime::Current().GetSystem<InputSystem>();
    in.OnFrameBegin();
    std::vector<PointerInput> pointers;
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches()) {
            PointerInput p;
            p.pointerId = t.fingerId;
            p.position = t.position;
            // An ended touch is still passed on, as not pressed, so Process sees a normal release
            // at its last position and can click.
            p.pressed = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
            p.canceled = t.phase == TouchPhase::Canceled;
            p.hover = Hover::WhilePressed;
            pointers.push_back(p);
        }
    } else if (in.mousePresent()) {
        const Vector3 m = in.mousePosition();
        PointerInput left;
        left.pointerId = -1;
        left.position = Vector2(m.x, m.y);
        left.pressed = in.GetMouseButton(0);
        left.scrollDelta = in.mouseScrollDelta();
        pointers.push_back(left);
        for (int button = 1; button <= 2; ++button) {
            const int id = -1 - button;
            const PointerState* known = Find(id);
            // An idle button is left out, but one known as pressed is listed once more after it
            // goes up. Otherwise Process would take it for a pointer that went away and release it
            // without a click.
            if (!in.GetMouseButton(button) && !(known && known->pressed)) continue;
            PointerInput p;
            p.pointerId = id;
            p.position = left.position;
            p.pressed = in.GetMouseButton(button);
            p.hover = Hover::Never;
            pointers.push_back(p);
        }
    }
    // With neither touches nor a mouse the list is empty, and pointers known from before are
    // released.
    Process(pointers);
}

}  // namespace engine
