/*
 * Hands the opening of the challenge to UIManager as its object starts.
 */
#include "game/panels/FDScene.h"

#include "game/panels/FDPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void FDScene::Start() {
    UIManager::Instance().ShowPanel<FDPanel>();
}

}  // namespace toyfront
