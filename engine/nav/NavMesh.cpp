/*
 * Answers nearest-point, path and surface-walk queries against the mesh installed in the current
 * navigation world. Each query resets its output, gives up if there is no mesh or the area mask
 * excludes the ground, and then snaps its input points to polygons with Nearest. The path and walk
 * queries pass those polygons to Detour under the world's filter. No state is kept here between
 * calls.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>

#include <cfloat>

#include "engine/nav/NavigationWorld_impl.h"

namespace engine {

using detail::Ptr;
using detail::ToVec;

namespace {
NavigationWorld::Impl* Mesh() {
    NavigationWorld::Impl& w = NavigationWorld::Current().impl();
    return w.data ? &w : nullptr;
}
// Only area 0 exists (walkable ground); a mask without it finds nothing.
bool AreaAllowed(int areaMask) {
    // The default mask -1 has every bit set and passes; 2 (binary 10) lacks bit 0 and fails.
    return (areaMask & 1) != 0;
}
}  // namespace

bool NavMesh::hasData() {
    return Mesh() != nullptr;
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance, int areaMask) {
    if (hit) *hit = NavMeshHit{};
    NavigationWorld::Impl* w = Mesh();
    // Written as a negated comparison so that a NaN distance is rejected along with zero and
    // negative ones.
    if (!w || !AreaAllowed(areaMask) || !(maxDistance > 0.0f)) return false;
    Vector3 on;
    if (!w->Nearest(source, Vector3(maxDistance, maxDistance, maxDistance), &on)) return false;
    const float d = Vector3::Distance(source, on);
    // Nearest gets one reach per axis, so a point can pass it and still be too far: with
    // maxDistance 1, an offset of (0.9, 0, 0.9) is about 1.27 away.
    if (d > maxDistance) return false;
    if (hit) {
        hit->position = on;
        hit->distance = d;
        hit->hit = true;
    }
    return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath* path) {
    // Cleared before any check, so a failed call cannot leave corners of an earlier path behind.
    if (path) path->Clear();
    NavigationWorld::Impl* w = Mesh();
    if (!w || !AreaAllowed(areaMask)) return false;
    Vector3 a, b;
    const Vector3 reach(2.0f, 4.0f, 2.0f);
    const dtPolyRef start = w->Nearest(source, reach, &a);
    const dtPolyRef end = w->Nearest(target, reach, &b);
    if (!start || !end) return false;
    constexpr int kMaxPolys = 1024, kMaxCorners = 256;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int npolys = 0;
    const dtStatus s =
        w->data->query->findPath(start, end, Ptr(a), Ptr(b), &w->filter, polys.data(), &npolys, kMaxPolys);
    if (dtStatusFailed(s) || npolys == 0) return false;
    // When the target cannot be reached, Detour still succeeds with a corridor to the polygon
    // nearest it. The path then has to end on that last polygon, at its closest point to b.
    Vector3 last = b;
    if (polys[static_cast<std::size_t>(npolys - 1)] != end)
        w->data->query->closestPointOnPoly(polys[static_cast<std::size_t>(npolys - 1)], Ptr(b), &last.x,
                                           nullptr);
    std::vector<float> corners(kMaxCorners * 3);
    int ncorners = 0;
    w->data->query->findStraightPath(Ptr(a), Ptr(last), polys.data(), npolys, corners.data(), nullptr,
                                     nullptr, &ncorners, kMaxCorners);
    if (path) {
        for (int i = 0; i < ncorners; ++i)
            path->_corners.push_back(ToVec(&corners[static_cast<std::size_t>(i) * 3]));
        path->_status = polys[static_cast<std::size_t>(npolys - 1)] == end ? NavMeshPathStatus::PathComplete
                                                                           : NavMeshPathStatus::PathPartial;
    }
    return true;
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit* hit, int areaMask) {
    if (hit) *hit = NavMeshHit{};
    NavigationWorld::Impl* w = Mesh();
    if (!w || !AreaAllowed(areaMask)) return false;
    Vector3 a;
    const dtPolyRef start = w->Nearest(source, Vector3(2.0f, 4.0f, 2.0f), &a);
    if (!start) return false;
    float t = 0.0f, normal[3];
    dtPolyRef polys[256];
    int npolys = 0;
    if (dtStatusFailed(
            w->data->query->raycast(start, Ptr(a), Ptr(target), &w->filter, &t, normal, polys, &npolys, 256)))
        return false;
    // Detour leaves t at FLT_MAX when the walk reaches the target, and otherwise gives the
    // fraction covered. From x = 0 towards x = 10, t = 0.4 puts the hit at x = 4.
    const bool blocked = t <= 1.0f;
    const Vector3 end = blocked ? a + (target - a) * t : target;
    if (hit) {
        hit->position = end;
        // Measured from the snapped start, not from source.
        hit->distance = Vector3::Distance(a, end);
        hit->hit = blocked;
    }
    return blocked;
}

void NavMesh::RemoveAllData() {
    NavigationWorld::Current().impl().Uninstall();
}

}  // namespace engine
