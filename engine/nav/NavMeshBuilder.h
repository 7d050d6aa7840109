#pragma once
// Builds the navigation mesh of the current runtime from static colliders and installs it in
// the NavigationWorld: the mesh every agent walks and every obstacle carves. Agents already
// enabled are placed onto the new mesh.
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class Collider;

class NavMeshBuilder {
public:
    // Gathers every active, enabled, non-trigger collider that does not move with a dynamic
    // body, whose layer is in settings.walkableLayers or settings.unwalkableLayers and whose
    // bounds meet `bounds` (an empty size means "everything"), then builds. Returns false (with
    // a log line) when nothing walkable was found or the settings are unusable.
    static bool Build(const NavMeshBuildSettings& settings, const Bounds& bounds = Bounds());
    // Builds from the given colliders only (their layers still decide walkable or not).
    static bool Build(const NavMeshBuildSettings& settings, const std::vector<Collider*>& sources,
                      const Bounds& bounds = Bounds());

    // A build whose input (settings, triangles, blocking volumes) equals one of the last few of
    // this process reuses that build's voxelised tiles and the mesh tiles made from them, which
    // gives the same mesh, byte for byte, at a small part of the cost. This forgets them, so the
    // next build voxelises anew (for tests and for measuring a first build).
    static void ForgetEarlierBuilds();
    // Builds of this process so far that reused an earlier build's tiles.
    static int reusedBuilds();
};

}  // namespace engine
