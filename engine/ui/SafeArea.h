#pragma once
// Keeps its rectangle on the part of the screen that notches and rounded corners leave free:
// anchors follow CanvasSystem::safeArea() as a fraction of the screen, offsets are zero. Put it on
// a full-screen child of the canvas root and lay the interface out inside that child.
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

class SafeArea final : public Behaviour {
public:
    // Fits rt (a child of a full-screen rectangle) to the safe part of a screen of this size.
    static void Apply(RectTransform& rt, const Rect& safePixels, const Vector2& screenPixels);

    void Start() override;
    void Update() override;

private:
    void Refresh();
    Rect _applied;
    Vector2 _screen;
    bool _hasApplied = false;
};

}  // namespace engine
