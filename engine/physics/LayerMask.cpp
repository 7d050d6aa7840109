/*
 * Looks names up in a fixed table whose position is the layer index, and ORs one bit per name into
 * a mask. The order of the entries must therefore stay: moving one changes its bit, and
 * kIgnoreRaycastLayer expects its entry at 2.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The one layer table of the game; unnamed layers stay empty.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kNames = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "Terrain",
    "Bot",
    "DestroyedBot",
    "SpawnZone",
    "RaycastObjects",
    "Obstacle",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return std::string(kNames[static_cast<std::size_t>(layer)]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer named '", n, "'");
            continue;
        }
        // "Terrain" and "Bot" give bits 8 and 9: 256 | 512 = 768. If no name is known the mask
        // stays 0, which holds no layer.
        mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
