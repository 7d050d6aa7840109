#pragma once
// The fixed table of named layers and masks built from it. A mask is an int with bit n set for
// layer n; queries take masks, objects carry one layer (GameObject::layer()).
//
//   0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "Terrain", 9 "Bot",
//   10 "DestroyedBot", 11 "SpawnZone", 12 "RaycastObjects", 13 "Obstacle"
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    // Every layer but "Ignore Raycast": what a query uses when no mask is given.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : _mask(mask) {}    // NOLINT: implicit like an int mask
    constexpr operator int() const { return _mask; }  // NOLINT
    constexpr int value() const { return _mask; }
    constexpr void setValue(int mask) { _mask = mask; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (_mask >> layer) & 1;
    }

    // The layer index of a name, or -1 (with no log line) for a name the table does not hold.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names are skipped with a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

private:
    int _mask = 0;
};

}  // namespace engine
