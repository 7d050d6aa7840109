#pragma once
// The screen-space 2D draw list: the UI fills it each frame in sibling order and the renderer draws
// it after the 3D scene with alpha blending (source alpha, one minus source alpha), in the order
// the quads were added. Consecutive quads with the same texture and clip rectangle go out in one
// draw call. Positions are pixels with the origin at the bottom-left of the drawable, y up.
//
// The render system owns one batch and refills it every frame: it clears it, sets the screen size
// and calls the overlay drawers (RenderSystem::AddOverlayDrawer) in order, with or without a GL
// context, so headless tests can inspect quads() after a frame.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Sprite;
class Texture;

class SpriteBatch {
public:
    struct Quad {
        // Corners counter-clockwise from bottom-left: bl, br, tr, tl (pixels).
        std::array<Vector2, 4> corners;
        std::array<Vector2, 4> uvs;
        Color color = Color::white();
        const Texture* texture = nullptr;  // null draws as Texture::white()
        int clip = -1;                     // index into clipRects(), -1 when unclipped
    };

    void Clear();
    // Drawable size in pixels (set by the render system before the overlay drawers run).
    Vector2 screenSize() const { return _screenSize; }
    void setScreenSize(const Vector2& pixels) { _screenSize = pixels; }

    // A flat-coloured rectangle.
    void DrawRect(const Rect& pixels, const Color& color);
    // A texture region (uv normalised, origin bottom-left) over a rectangle.
    void DrawTexture(const Rect& pixels, const Texture* texture, const Rect& uv, const Color& color);
    // Four arbitrary corners (bl, br, tr, tl): rotation, scale or skew done by the caller.
    void DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                  const Texture* texture, const Color& color);
    // A sprite stretched over the rectangle, 9-sliced when it has borders (the borders keep their
    // pixel size times borderScale, shrunk when the rectangle is too small for them).
    void DrawSprite(const Sprite& sprite, const Rect& pixels, const Color& color, float borderScale = 1.0f);
    // The same through a transform: corner = origin + x * axisX + y * axisY for (x, y) in pixels
    // of the unrotated rectangle; lets the UI draw rotated and scaled sprites, 9-slice included.
    void DrawSprite(const Sprite& sprite, const Rect& localPixels, const Vector2& origin,
                    const Vector2& axisX, const Vector2& axisY, const Color& color, float borderScale = 1.0f);

    // Clipping (scissor): quads added until the matching Pop are cut to the rectangle, intersected
    // with the enclosing clip. Pushes and pops must pair; an extra Pop is ignored with a warning.
    void PushClipRect(const Rect& pixels);
    void PopClipRect();
    bool hasClip() const { return !_clipStack.empty(); }

    const std::vector<Quad>& quads() const { return _quads; }
    const std::vector<Rect>& clipRects() const { return _clipRects; }
    std::size_t size() const { return _quads.size(); }
    bool empty() const { return _quads.empty(); }

private:
    std::vector<Quad> _quads;
    std::vector<Rect> _clipRects;
    std::vector<int> _clipStack;
    Vector2 _screenSize;
};

}  // namespace engine
