#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn after the 3D scene. Canvases draw in
// order of sortingOrder (equal orders in the order they were enabled), and inside one canvas every
// graphic draws in sibling order, depth first, so later siblings cover earlier ones. The canvas
// root fills the screen: its rectangle is the screen size divided by the scale factor and its local
// scale is the scale factor, so world units under it are screen pixels.
//
// A Canvas below another canvas is an ordinary container of the outer one (its own sorting order
// is ignored). Without a GL context layout, events and the draw list all still work.
//
//   auto* root = GameObject::Create("Canvas");
//   root->AddComponent<Canvas>();
//   auto* scaler = root->AddComponent<CanvasScaler>();
//   scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
//   scaler->setReferenceResolution({1280, 720});
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;
class RectTransform;
class SpriteBatch;

class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    // One entry of the canvas's draw list: a graphic with the opacity, raycast blocking and
    // clipping that its opacity groups and masks give it, or the start / end of a clipped run.
    struct Item {
        enum class Kind { Graphic, PushClip, PopClip };
        Kind kind = Kind::Graphic;
        Graphic* graphic = nullptr;
        float alpha = 1;             // product of the opacity groups above
        bool blocksRaycasts = true;  // every opacity group above lets the pointer hit it
        bool drawn = true;           // false for a mask's own graphic with showMaskGraphic off
        bool clipped = false;
        Rect clip;  // screen pixels, when clipped
    };

    Canvas() = default;

    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }
    int sortingOrder() const { return _sortingOrder; }
    void setSortingOrder(int order);
    // Canvas units to screen pixels; set every frame by a CanvasScaler on the same object.
    float scaleFactor() const { return _scaleFactor; }
    void setScaleFactor(float factor);
    // The screen in pixels (origin bottom-left) as of the last layout.
    Rect pixelRect() const { return Rect(0, 0, _screen.x, _screen.y); }

    // No Canvas above this one.
    bool isRootCanvas() const;
    // The outermost canvas this one belongs to (itself when it is a root).
    Canvas* rootCanvas() const;
    // The nearest canvas at or above an object, or null.
    static Canvas* Of(const GameObject* go);
    RectTransform* rectTransform() const;

    // Lays the tree out for a screen of this size (pixels): scaler, root rectangle, then every
    // rectangle below. The event system and the overlay drawer call it each frame.
    void UpdateLayout(const Vector2& screenPixels);
    // Rebuilds and returns the draw list (active, enabled graphics in draw order).
    const std::vector<Item>& BuildItems();
    const std::vector<Item>& items() const { return _items; }
    // Fills the overlay batch: what the overlay drawer does each frame.
    void Draw(SpriteBatch& batch);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect(Transform* t, float alpha, bool blocks, bool clipped, const Rect& clip);
    void AttachDrawer();
    void DetachDrawer();

    int _sortingOrder = 0;
    float _scaleFactor = 1;
    Vector2 _screen{1280, 720};
    std::vector<Item> _items;
    std::uint64_t _drawer = 0;  // the render system's overlay drawer handle
};

}  // namespace engine
