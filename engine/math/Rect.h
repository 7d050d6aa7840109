#pragma once
// 2D rectangle from (x, y) with width and height; y grows upwards (screen origin bottom-left),
// so yMin is the bottom edge. Used by UI layout and camera pan limits.
#include <iosfwd>

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return Rect(xmin, ymin, xmax - xmin, ymax - ymin);
    }
    static constexpr Rect zero() { return Rect(); }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Setting one edge keeps the opposite edge where it was.
    void setXMin(float v) {
        const float mx = xMax();
        x = v;
        width = mx - v;
    }
    void setYMin(float v) {
        const float my = yMax();
        y = v;
        height = my - v;
    }
    void setXMax(float v) { width = v - x; }
    void setYMax(float v) { height = v - y; }

    Vector2 position() const { return Vector2(x, y); }
    void setPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    Vector2 size() const { return Vector2(width, height); }
    void setSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    // Moves the rectangle, keeping its size.
    void setCenter(const Vector2& c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }
    Vector2 min() const { return Vector2(xMin(), yMin()); }
    Vector2 max() const { return Vector2(xMax(), yMax()); }

    // Half-open: the min edges are inside, the max edges are not, so adjacent rectangles never
    // both contain a point. allowInverse also accepts a negative width or height.
    bool Contains(const Vector2& point, bool allowInverse = false) const;
    // Strict overlap: rectangles that only share an edge do not overlap.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;
    // Point to normalised (0..1) coordinates within r and back; both clamp to the rectangle.
    // A zero-size axis maps to 0.
    static Vector2 PointToNormalized(const Rect& r, const Vector2& point);
    static Vector2 NormalizedToPoint(const Rect& r, const Vector2& normalized);

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace engine
