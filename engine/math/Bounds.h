#pragma once
// Axis-aligned box given by centre and size (world units). Boundaries count as inside.
#include <iosfwd>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Bounds {
public:
    Bounds() = default;
    // A negative size is kept as given; such an inverted box contains no point.
    Bounds(const Vector3& center, const Vector3& size) : _center(center), _extents(size * 0.5f) {}

    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& c) { _center = c; }
    Vector3 size() const { return _extents * 2.0f; }
    void setSize(const Vector3& s) { _extents = s * 0.5f; }
    // Half the size.
    const Vector3& extents() const { return _extents; }
    void setExtents(const Vector3& e) { _extents = e; }
    Vector3 min() const { return _center - _extents; }
    void setMin(const Vector3& m) { SetMinMax(m, max()); }
    Vector3 max() const { return _center + _extents; }
    void setMax(const Vector3& m) { SetMinMax(min(), m); }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        _extents = (max - min) * 0.5f;
        _center = min + _extents;
    }

    bool Contains(const Vector3& point) const;
    // Grows the box just enough to hold point / other.
    void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other._center - other._extents);
        Encapsulate(other._center + other._extents);
    }
    // Grows the size by amount on every axis (half on each side).
    void Expand(float amount) { _extents += Vector3(amount, amount, amount) * 0.5f; }
    void Expand(const Vector3& amount) { _extents += amount * 0.5f; }
    // Touching boxes intersect.
    bool Intersects(const Bounds& other) const;
    // True when the ray meets the box at a distance >= 0; distance is where it enters, 0 when the
    // origin is inside. distance is left unchanged on a miss.
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d = 0.0f;
        return IntersectRay(ray, d);
    }
    // The point in or on the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance from point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a._center == b._center && a._extents == b._extents;
    }
    friend bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

private:
    Vector3 _center;
    Vector3 _extents;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b);

}  // namespace engine
