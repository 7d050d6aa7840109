/*
 * Answers geometric queries on an axis-aligned box: containment, overlap, ray hits and nearest
 * point. Each query first derives the min and max corners from the stored centre and extents, then
 * works axis by axis.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <ostream>

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    // Boxes overlap only if their intervals overlap on all three axes; one separating axis is
    // enough to fail.
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: intersect the ray's parameter range with each axis' [min, max] slab.
    const Vector3 lo = min(), hi = max();
    const Vector3& o = ray.origin();
    const Vector3& d = ray.direction();
    // Starting at 0 discards the part of the line behind the origin and yields distance 0 when the
    // origin is inside.
    float tNear = 0.0f;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        // Handled apart because the division below would need 1 / 0.
        if (d[axis] == 0.0f) {
            // Parallel to this slab: inside it for every t, or never.
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        const float inv = 1.0f / d[axis];
        float t0 = (lo[axis] - o[axis]) * inv;
        float t1 = (hi[axis] - o[axis]) * inv;
        // A negative direction meets the max plane first. For slab [2, 4], origin 0 and direction
        // -1, t is -2 and -4; swapped, tFar becomes -2, below tNear, so it misses.
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return Vector3(Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y),
                   Mathf::Clamp(p.z, lo.z, hi.z));
}

float Bounds::SqrDistance(const Vector3& p) const {
    return (ClosestPoint(p) - p).sqrMagnitude();
}

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Bounds(center " << b.center() << ", size " << b.size() << ')';
}

}  // namespace engine
