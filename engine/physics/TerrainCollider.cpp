/*
 * Holds a checked height grid and interpolates the ground height from it. SetHeights stores a grid
 * only after every check passes, then marks the shape changed. SampleHeight turns a world position
 * into grid units, picks one triangle of the cell and adds the object's y.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

bool TerrainCollider::SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights, float sizeX,
                                 float sizeZ) {
    bool ok = resolutionX >= 2 && resolutionZ >= 2 && sizeX > 0.0f && sizeZ > 0.0f &&
              heights.size() == static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ);
    for (float h : heights) ok = ok && std::isfinite(h);
    if (!ok) {
        Log::Error("TerrainCollider on '", name(), "': ", heights.size(), " heights for a ", resolutionX,
                   " x ", resolutionZ, " grid of ", sizeX, " x ", sizeZ,
                   " world units is not usable; data left empty");
        return false;
    }
    _resolutionX = resolutionX;
    _resolutionZ = resolutionZ;
    _heights = std::move(heights);
    _sizeX = sizeX;
    _sizeZ = sizeZ;
    MarkShapeChanged();
    return true;
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
    const Vector3 origin = transform()->position();
    if (_heights.empty()) return origin.y;
    const float cellX = _sizeX / static_cast<float>(_resolutionX - 1);
    const float cellZ = _sizeZ / static_cast<float>(_resolutionZ - 1);
    const float fx = (worldPosition.x - origin.x) / cellX, fz = (worldPosition.z - origin.z) / cellZ;
    // Negated so that a NaN coordinate also ends here.
    if (!(fx >= 0.0f && fz >= 0.0f && fx <= static_cast<float>(_resolutionX - 1) &&
          fz <= static_cast<float>(_resolutionZ - 1)))
        return origin.y;
    // The far edge belongs to the last cell: with 3 samples over 10 units, an offset of 10 gives
    // fx = 2, x = 1 and u = 1, which keeps x + 1 inside the grid.
    const int x = std::min(static_cast<int>(fx), _resolutionX - 2);
    const int z = std::min(static_cast<int>(fz), _resolutionZ - 2);
    const float u = fx - static_cast<float>(x), v = fz - static_cast<float>(z);
    auto h = [&](int ix, int iz) { return _heights[static_cast<std::size_t>(iz * _resolutionX + ix)]; };
    // The quad is split along (x + 1, z)-(x, z + 1), as the collision shape splits it.
    float y;
    // Corner heights of 0, 0, 0 and 4 at (x + 1, z + 1) with u = v = 0.75 take the second branch:
    // 4 - 1 - 1 = 2.
    if (u + v <= 1.0f)
        y = h(x, z) + (h(x + 1, z) - h(x, z)) * u + (h(x, z + 1) - h(x, z)) * v;
    else
        y = h(x + 1, z + 1) + (h(x, z + 1) - h(x + 1, z + 1)) * (1.0f - u) +
            (h(x + 1, z) - h(x + 1, z + 1)) * (1.0f - v);
    return origin.y + y;
}

}  // namespace engine
