/*
 * Passes OpenLoading a captureless lambda, because it takes a plain function pointer.
 */
#include "game/panels/LoadHomeScene.h"

#include "engine/core/SceneManager.h"
#include "game/panels/LoadScene.h"

namespace toyfront {

void LoadHomeScene::Start() {
    LoadScene::OpenLoading([] { engine::SceneManager::LoadScene(kMenuScene); });
}

}  // namespace toyfront
