#pragma once
// Turns pointers (the mouse and every finger) into UI events. Each frame, in the input phase, it
// finds the topmost graphic under each pointer (canvases from the highest sorting order down,
// inside a canvas in reverse draw order; only graphics with raycastTarget, not clipped away by a
// Mask, not under an opacity group with blocksRaycasts off) and sends:
//   enter / exit  as the pointer moves onto and off objects (to every object on the way)
//   down          to the nearest object at or above the hit that handles it (IPointerDownHandler),
//                 else the nearest click handler becomes the press target
//   up            to the press target when the pointer is released (or a drag takes over)
//   click         when it is released over the same press target and no drag began
//   drag          begin / move / end to the nearest IDragHandler above the press
//   scroll        (mouse wheel) to the nearest IScrollHandler above the object under the mouse
// The object an event goes to is chosen through the handler interfaces; there every active
// behaviour gets the Behaviour hook (OnPointerDown, ...), so a helper behaviour placed next to a
// Button hears its events without declaring an interface. A behaviour on an object with no
// handler at all must derive from the interface to be found.
//
// When fingers are down only they are used (the simulated mouse of the first finger would count
// it twice); otherwise the mouse: button 0 is pointer -1 and hovers, buttons 1 and 2 are
// pointers -2 and -3. A finger is over things only while it is down.
//
// IsPointerOverUI() tells the game to ignore a world tap that landed on the interface. Tests can
// feed input through engine::Input or hand pointers straight to Process.
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/PointerEventData.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

class EventSystem final : public EngineSystem {
public:
    // Where a pointer is over things: always (the mouse), while held (a finger), never (the
    // mouse's other buttons, which share the left button's hover).
    enum class Hover { Always, WhilePressed, Never };

    // One pointer in one frame.
    struct PointerInput {
        int pointerId = -1;
        Vector2 position;      // screen pixels, origin bottom-left
        bool pressed = false;  // held this frame
        Vector2 scrollDelta;   // wheel notches, y positive away from the user
        Hover hover = Hover::Always;
        bool canceled = false;  // released by the system: no click
    };

    EventSystem();
    // The event system of the current runtime (created on first use).
    static EventSystem& current();

    // Off: pointers are ignored (held presses are released and hovers left at once).
    bool enabled() const { return _enabled; }
    void setEnabled(bool on);
    // Whether each frame reads engine::Input (default). Off, only Process calls drive events.
    bool readsInput() const { return _readsInput; }
    void setReadsInput(bool on) { _readsInput = on; }
    // Pixels a pointer must move from where it went down before a drag begins.
    int pixelDragThreshold() const { return _dragThreshold; }
    void setPixelDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

    // Handles one frame of pointers. A pointer known from before that is missing from the list
    // has gone: it is released (without a click) and leaves whatever it was over.
    void Process(const std::vector<PointerInput>& pointers);

    // The object of the topmost graphic under the screen point, or null.
    GameObject* RaycastTop(const Vector2& screenPoint);
    // Every object hit, topmost first.
    std::vector<GameObject*> RaycastAll(const Vector2& screenPoint);

    // A pointer of the last frame is over a UI graphic.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(int pointerId) const;
    // What a pointer is over / pressing (null when nothing or unknown).
    GameObject* GetPointerEnter(int pointerId) const;
    GameObject* GetPointerPress(int pointerId) const;

    void OnFrameBegin() override;

private:
    struct PointerState {
        int id = 0;
        Vector2 position;
        Vector2 pressPosition;
        bool pressed = false;
        bool eligibleForClick = false;
        bool dragging = false;
        bool useDragThreshold = true;
        Ref<GameObject> over;   // topmost hit this frame
        Ref<GameObject> enter;  // deepest object hovered
        std::vector<Ref<GameObject>> hovered;
        Ref<GameObject> press;
        Ref<GameObject> drag;
    };

    void RefreshItems();
    GameObject* Raycast(const Vector2& p, std::vector<GameObject*>* all);
    void UpdateHover(PointerState& s, GameObject* target, const PointerEventData& e);
    void Press(PointerState& s, GameObject* hit, PointerEventData& e);
    void Release(PointerState& s, GameObject* hit, PointerEventData& e, bool canceled);
    void Drag(PointerState& s, PointerEventData& e, bool moved);
    PointerEventData MakeData(const PointerState& s, const Vector2& delta) const;
    PointerState* Find(int id);
    const PointerState* Find(int id) const;

    std::vector<PointerState> _pointers;
    bool _enabled = true;
    bool _readsInput = true;
    int _dragThreshold = 10;
    bool _itemsDirty = true;
};

}  // namespace engine
