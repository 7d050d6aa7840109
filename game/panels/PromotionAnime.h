#pragma once
// The two animations of the lucky-bag panels, on the unscaled clock (the game is frozen while
// they are open): the prize picture popping in and then rocking, and the close button held back
// for a few seconds before it bounces in. Start them with StartCoroutine on the panel.
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class PromotionAnime {
public:
    // Activates picture, scales its first child from 0 to 1 over 0.3 s (in-out-back) after
    // 0.1 s, then rocks it to 20 degrees and back every 0.3 s for good.
    static engine::Coroutine ShowItem(engine::Ref<engine::GameObject> picture);
    // Shows button at scale 0, waits waitSeconds, then scales it to 1 over fadeSeconds
    // (out-bounce).
    static engine::Coroutine ShowButton(engine::Ref<engine::GameObject> button, float waitSeconds,
                                        float fadeSeconds);
};

}  // namespace toyfront
