/*
 * Collects the ids of destroyed textures and meshes in two queues behind one mutex, until a
 * consumer takes them. Ids are recorded only while tracking is on; otherwise they are dropped.
 */
#include "engine/render/GpuResources.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {
struct Queues {
    std::mutex mutex;
    bool tracking = false;
    std::vector<std::uint64_t> textures;
    std::vector<std::uint64_t> meshes;
};
Queues& Q() {
    // Leaked on purpose: textures held in function statics die after ordinary statics.
    static Queues* q = new Queues();
    return *q;
}
}  // namespace

void GpuResources::TextureDestroyed(std::uint64_t id) {
    Queues& q = Q();
    std::lock_guard lock(q.mutex);
    if (q.tracking) q.textures.push_back(id);
}

void GpuResources::MeshDestroyed(std::uint64_t id) {
    Queues& q = Q();
    std::lock_guard lock(q.mutex);
    if (q.tracking) q.meshes.push_back(id);
}

std::vector<std::uint64_t> GpuResources::TakeDestroyedTextures() {
    Queues& q = Q();
    std::lock_guard lock(q.mutex);
    // Swapping in an empty list under the lock hands each queued id out once.
    return std::exchange(q.textures, {});
}

std::vector<std::uint64_t> GpuResources::TakeDestroyedMeshes() {
    Queues& q = Q();
    std::lock_guard lock(q.mutex);
    return std::exchange(q.meshes, {});
}

void GpuResources::setTracking(bool on) {
    Queues& q = Q();
    std::lock_guard lock(q.mutex);
    q.tracking = on;
    // Leftover ids are discarded, so a device that turns tracking on later does not receive those
    // meant for an earlier one.
    if (!on) {
        q.textures.clear();
        q.meshes.clear();
    }
}

bool GpuResources::tracking() {
    Queues& q = Q();
    std::lock_guard lock(q.mutex);
    return q.tracking;
}

}  // namespace engine
