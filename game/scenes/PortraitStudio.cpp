/*
 * On waking, has the portrait atlas made if the battle setup holds content, then destroys its own
 * object either way.
 */
#include "game/scenes/PortraitStudio.h"

#include "engine/core/GameObject.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PortraitAtlas.h"

namespace toyfront {

void PortraitStudio::Awake() {
    if (GameSetup::hasContent()) PortraitAtlas::Build(GameSetup::content());
    Destroy(gameObject());
}

}  // namespace toyfront
