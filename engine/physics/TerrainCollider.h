#pragma once
// A height-field collider for a location's ground. The grid has resolutionX × resolutionZ
// samples spread evenly over sizeX × sizeZ world units, from the object's origin towards +x
// and +z; each sample is a height in world units above the object's origin. The object's
// rotation and scale are ignored (terrain is axis-aligned, like the game's locations).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider final : public Collider {
public:
    TerrainCollider() : Collider(ColliderKind::Terrain) {}

    // heights[z * resolutionX + x]. Needs at least 2 × 2 samples, a matching count and positive
    // sizes; anything else is refused with a log line. Returns whether the data was taken.
    bool SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights, float sizeX, float sizeZ);
    int resolutionX() const { return _resolutionX; }
    int resolutionZ() const { return _resolutionZ; }
    const std::vector<float>& heights() const { return _heights; }
    float sizeX() const { return _sizeX; }
    float sizeZ() const { return _sizeZ; }
    // Ground height (world y) under a world position, interpolated across the grid triangle;
    // the object's y when outside the grid or without data.
    float SampleHeight(const Vector3& worldPosition) const;

private:
    int _resolutionX = 0;
    int _resolutionZ = 0;
    std::vector<float> _heights;
    float _sizeX = 0.0f;
    float _sizeZ = 0.0f;
};

}  // namespace engine
