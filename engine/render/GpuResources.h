#pragma once
// The bridge between CPU-side resources (textures, meshes) and the GPU copies the GL device keeps:
// when a resource dies its id is queued here, and the device frees the GPU copy at its next
// frame. Nothing is queued while no device exists, so headless runs keep no lists.
#include <cstdint>
#include <vector>

namespace engine {

class GpuResources {
public:
    static void TextureDestroyed(std::uint64_t id);
    static void MeshDestroyed(std::uint64_t id);
    // Takes the queued ids (the device calls these once a frame).
    static std::vector<std::uint64_t> TakeDestroyedTextures();
    static std::vector<std::uint64_t> TakeDestroyedMeshes();
    // The device switches queueing on while it lives.
    static void setTracking(bool on);
    static bool tracking();
};

}  // namespace engine
