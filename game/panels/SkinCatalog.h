#pragma once
// The skins of the skin shop: what each costs and how it dresses the player's army — a trim of
// two bands round each toy's body and a rim round its turret, in the skin's colours, over the
// side's own plastic. Skin 0 is the plain plastic, owned and worn from the start.
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace toyfront {

struct SkinInfo {
    int id = 0;
    int price = 0;  // panel coins
    std::string chineseName;
    std::string englishName;
    bool trimmed = false;  // skin 0 adds nothing
    engine::Color band;    // the two bands round the body
    engine::Color rim;     // the rim round the turret
};

class SkinCatalog {
public:
    static constexpr const char* kStateKey = "OrrimexItemSkin";          // + id: 0/absent, 1 owned, 2 worn
    static constexpr const char* kCurrentKey = "CurrentOrrimexSkinNum";  // id of the worn skin

    static const std::vector<SkinInfo>& All();
    // The skin the player wears (0 when the stored choice names no skin or a skin not owned).
    static const SkinInfo& Worn();
};

}  // namespace toyfront
