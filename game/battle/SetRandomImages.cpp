#include "game/battle/SetRandomImages.h"

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace toyfront {

void SetRandomImages::OnEnable() {
    // Nothing to draw from: the images keep what they show.
    if (possibleSprites.empty()) return;
    const int n = static_cast<int>(possibleSprites.size());
    for (engine::Image* image : targetImages)
        if (image) image->setSprite(possibleSprites[static_cast<std::size_t>(engine::Random::Range(0, n))]);
}

}  // namespace toyfront
