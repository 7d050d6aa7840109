#pragma once
// Where the icon native-advert view places itself (part of TarnelNaviteAdData).
#include <string>

namespace toyfront {

struct TarnelIconAd {
    int type = 0;            // 2 selects the mini icon
    std::string horizontal;  // "left", "right", anything else centre
    std::string vertical;    // "top", "bottom", anything else middle
    int horizontal_num = 0;  // offsets, pixels
    int vertical_num = 0;

    bool operator==(const TarnelIconAd&) const = default;
};

}  // namespace toyfront
