/*
 * Start delegates to UIManager and keeps no reference to the panel.
 */
#include "game/panels/FDYScene.h"

#include "game/panels/FDYPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void FDYScene::Start() {
    UIManager::Instance().ShowPanel<FDYPanel>();
}

}  // namespace toyfront
