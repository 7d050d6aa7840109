#pragma once
// The prize wheel's picture, drawn in code in the reward panels' palette: one sector per prize,
// prize i centred i x 360 / count degrees clockwise from the top, coin prizes in alternating
// blue and teal, no-prize sectors in slate grey, the jackpot (prize 0) in gold, with white
// spokes, rim and hub.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "game/plugins/RewardItem.h"

namespace engine {
class Sprite;
}

namespace toyfront {

class SpinWheelArt {
public:
    static inline const engine::Color kJackpot{1.f, 0.8f, 0.25f, 1};
    static inline const engine::Color kBlue{0.26f, 0.52f, 0.86f, 1};
    static inline const engine::Color kTeal{0.2f, 0.7f, 0.62f, 1};
    static inline const engine::Color kEmpty{0.42f, 0.46f, 0.52f, 1};
    static inline const engine::Color kRim{0.98f, 0.96f, 0.9f, 1};

    static engine::Color SectorColor(const std::vector<RewardItem>& prizes, int index);
    // The prize whose sector a ray from the centre crosses, at this clockwise angle from the top.
    static int SectorAt(int prizeCount, float clockwiseDegreesFromTop);
    static std::shared_ptr<engine::Sprite> Wheel(const std::vector<RewardItem>& prizes, int sizePixels);
};

}  // namespace toyfront
