#pragma once
// Keeps the enabled canvases of the runtime in draw order, so the event system can raycast them
// top first without searching the scene, and holds what canvases need to know about the screen:
// its size in pixels (from the render system, which the window keeps current) and the safe area.
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;

class CanvasSystem final : public EngineSystem {
public:
    // The system of the current runtime (created on first use).
    static CanvasSystem& Get();

    // Root canvases in draw order: lowest sorting order first, equal orders in the order they were
    // enabled (or last re-sorted), the same rule the render system applies to overlay drawers.
    std::vector<Canvas*> RootCanvases() const;

    // Drawable size in pixels.
    Vector2 screenSize() const;
    // The part of the screen not covered by notches or rounded corners (pixels, origin
    // bottom-left): what setSafeArea gave, else what the platform reports for the screen
    // (engine::Screen) while that is the screen drawn to, else the whole screen.
    Rect safeArea() const;
    void setSafeArea(const Rect& pixels) {
        _safeArea = pixels;
        _hasSafeArea = true;
    }
    void ClearSafeArea() { _hasSafeArea = false; }

    // Lays out every root canvas for the current screen size.
    void UpdateLayout();

    // Canvas calls these from OnEnable / OnDisable and when its sorting order changes.
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

private:
    struct Entry {
        Canvas* canvas;
        std::uint64_t sequence;
    };
    std::vector<Entry> _canvases;
    std::uint64_t _nextSequence = 1;
    Rect _safeArea;
    bool _hasSafeArea = false;
};

}  // namespace engine
