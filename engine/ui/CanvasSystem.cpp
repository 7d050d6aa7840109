/*
 * Keeps enabled canvases as raw pointers tagged with a rising sequence number, and sorts a copy
 * each time the draw order is asked for. A change of sorting order or of parent therefore shows at
 * the next call. Layout runs over that same list with the size reported by the render system, or
 * 1280x720 when there is none.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

CanvasSystem& CanvasSystem::Get() {
    return Runtime::Current().GetSystem<CanvasSystem>();
}

std::vector<Canvas*> CanvasSystem::RootCanvases() const {
    std::vector<Entry> sorted = _canvases;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        return a.sequence < b.sequence;
    });
    std::vector<Canvas*> out;
    out.reserve(sorted.size());
    for (const Entry& e : sorted)
        if (e.canvas->isRootCanvas()) out.push_back(e.canvas);
    return out;
}

Vector2 CanvasSystem::screenSize() const {
    Runtime* rt = Runtime::TryCurrent();
    RenderSystem* rs = rt ? rt->FindSystem<RenderSystem>() : nullptr;
    return rs ? rs->screenSize() : Vector2(1280, 720);
}

Rect CanvasSystem::safeArea() const {
    if (_hasSafeArea) return _safeArea;
    const Vector2 s = screenSize();
    // A test may draw to a screen of its own size; the platform's area belongs to its screen.
    if (static_cast<float>(Screen::width()) == s.x && static_cast<float>(Screen::height()) == s.y)
        return Screen::safeArea();
    return Rect(0, 0, s.x, s.y);
}

void CanvasSystem::UpdateLayout() {
    const Vector2 screen = screenSize();
    for (Canvas* c : RootCanvases()) c->UpdateLayout(screen);
}

void CanvasSystem::Add(Canvas* canvas) {
    // Removing first keeps one entry per canvas and gives it a new sequence: with A at 1 and B at
    // 2, adding A again puts it at 3, after B among equal orders.
    Remove(canvas);
    _canvases.push_back({canvas, _nextSequence++});
}

void CanvasSystem::Remove(Canvas* canvas) {
    std::erase_if(_canvases, [canvas](const Entry& e) { return e.canvas == canvas; });
}

}  // namespace engine
