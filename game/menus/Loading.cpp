/*
 * Waits out a fixed pause, then starts a background load of the scene stored in the profile, while
 * Update copies the operation's progress to the slider. Setting asyncO is what links the two
 * steps.
 */
#include "game/menus/Loading.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/hostshell/AdShow.h"
#include "game/menus/MenuController.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void Loading::Start() {
    AdShow::AdLoad();
    StartCoroutine(PauseThenLoad());
}

engine::Coroutine Loading::PauseThenLoad() {
    co_await engine::WaitForSecondsRealtime(kPauseSeconds);
    LoadMenuScene();
}

void Loading::LoadMenuScene() {
    // Closes what AdLoad opened in Start, before the scene change begins.
    AdShow::AdLoadEnd();
    std::string name = PlayerData::instance ? PlayerData::instance->loadSceneName : std::string();
    if (!engine::SceneManager::HasScene(name)) {
        // A name no scene answers to would leave the player on the loading bar for good.
        engine::Log::Error("loading: no scene named '", name, "'; back to the menus");
        name = MenuController::kSceneName;
    }
    asyncO = engine::SceneManager::LoadSceneAsync(name);
}

void Loading::Update() {
    // No operation exists during the pause, so the slider keeps its initial value until the load
    // starts.
    if (!asyncO) return;
    if (engine::Slider* s = loadingSlider.get()) s->setValue(asyncO->progress());
}

}  // namespace toyfront
