#include "game/scenes/PortraitStudio.h"

#include "engine/core/GameObject.h"
#include "engine/render/GraphicsDevice.h"
#include "game/battle/BattleLinks.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PortraitAtlas.h"

namespace toyfront {

void PortraitStudio::Awake() {
    TryBuild();
}

void PortraitStudio::Update() {
    TryBuild();
}

bool PortraitStudio::TryBuild() {
    if (!GameSetup::hasContent()) return false;
    if (!PortraitAtlas::built()) {
        if (!engine::GraphicsDevice::Current()) return false;  // no frames yet; try again next one
        PortraitAtlas::Build(GameSetup::content());
        if (BattleLinks::hud) BattleLinks::hud->UpdateInfo();
    }
    Destroy(gameObject());
    return true;
}

}  // namespace toyfront
