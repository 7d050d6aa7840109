#pragma once
// Half-line from origin along a unit direction (screen picking, physics casts).
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

class Ray {
public:
    // Defaults to a ray from the origin along +z.
    Ray() = default;
    // direction is normalised; a zero direction stays zero (GetPoint then returns origin).
    Ray(const Vector3& origin, const Vector3& direction)
        : _origin(origin), _direction(direction.normalized()) {}

    const Vector3& origin() const { return _origin; }
    void setOrigin(const Vector3& origin) { _origin = origin; }
    const Vector3& direction() const { return _direction; }
    void setDirection(const Vector3& direction) { _direction = direction.normalized(); }

    // Point distance world units along the ray.
    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction = Vector3::forward();
};

std::ostream& operator<<(std::ostream& out, const Ray& r);

}  // namespace engine
