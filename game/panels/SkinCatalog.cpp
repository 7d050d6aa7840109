/*
 * Holds the fixed list of skins and works out from the stored settings which one is worn, falling
 * back to skin 0 whenever the stored choice does not hold up.
 */
#include "game/panels/SkinCatalog.h"

#include "engine/store/Settings.h"

namespace toyfront {

using engine::Color;

// Built once, on the first call, and shared afterwards. Each skin must sit at the index equal to
// its id, because Worn uses the id as an index.
const std::vector<SkinInfo>& SkinCatalog::All() {
    static const std::vector<SkinInfo> skins = {
        {0, 0, "经典", "Classic", false, Color(), Color()},
        {1, 800, "沙漠", "Desert", true, Color(0.86f, 0.74f, 0.5f, 1), Color(0.55f, 0.42f, 0.25f, 1)},
        {2, 1500, "雪原", "Arctic", true, Color(0.95f, 0.97f, 1.f, 1), Color(0.55f, 0.7f, 0.85f, 1)},
        {3, 2500, "猛虎", "Tiger", true, Color(0.98f, 0.55f, 0.1f, 1), Color(0.12f, 0.1f, 0.08f, 1)},
        {4, 4000, "皇家", "Royal", true, Color(1.f, 0.82f, 0.2f, 1), Color(0.45f, 0.2f, 0.6f, 1)},
        {5, 6000, "暗夜", "Night", true, Color(0.1f, 0.1f, 0.12f, 1), Color(0.9f, 0.15f, 0.15f, 1)},
    };
    return skins;
}

const SkinInfo& SkinCatalog::Worn() {
    const auto& skins = All();
    const int id = engine::Settings::GetInt(kCurrentKey, 0);
    // With six skins, ids 1 to 5 pass; a stored 6 or -1 gives skin 0.
    if (id <= 0 || id >= static_cast<int>(skins.size())) return skins[0];
    // The id alone is not enough: the skin's own state must be 2, so a skin that is merely owned
    // (1) also gives skin 0.
    if (engine::Settings::GetInt(std::string(kStateKey) + std::to_string(id), 0) != 2) return skins[0];
    return skins[static_cast<std::size_t>(id)];
}

}  // namespace toyfront
