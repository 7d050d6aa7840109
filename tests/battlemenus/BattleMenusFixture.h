#pragma once
// The battle scene with its menus, as the game runs it (HudFixture), plus stand-ins for the
// scenes the result and pause panels lead to: each records that it was loaded. Helpers end the
// battle the way the army spawner does (Win / Lose on the battle controller) and wait out the
// delay before the result.
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/GameMenuController.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/UIManager.h"
#include "tests/hud/HudFixture.h"

namespace toyfront::test {

class BattleMenusFixture : public HudFixture {
public:
    // Scenes of other parts of the game, here as empty stand-ins that note their loading.
    static inline std::vector<std::string> loaded;
    static constexpr const char* kWaysOut[] = {"LoadScene", "LoadHomeScene", "loading", "menu"};

    void StartMenus(engine::Runtime& runtime, int width = 1280, int height = 720) {
        Start(runtime, width, height);
        loaded.clear();
        // Scenes the game already registers load for real; the others are empty stand-ins. Either
        // way the loaded event notes them.
        for (const char* name : kWaysOut) {
            const std::string scene = name;
            if (!engine::SceneManager::HasScene(scene))
                engine::SceneManager::RegisterScene(scene, 40 + static_cast<int>(scene.size()), [] {});
        }
        engine::SceneManager::sceneLoaded() += [](const engine::Scene& s) {
            for (const char* name : kWaysOut)
                if (s.name == name) loaded.push_back(s.name);
        };
    }

    GameMenuController* menus() const { return GameMenuController::instance; }

    // Decides the battle for team 0 (true) or team 1 and runs past the delay to the result, with
    // the reward counted up.
    void Finish(bool won) {
        if (won)
            gc->Win();
        else
            gc->Lose();
        RunSeconds(gc->delayBeforeFinish + 0.05f);
    }
    void RunRealSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / rt->frameSeconds() + 0.5f);
        rt->RunFrames(frames);
    }

    template <class T>
    bool Live() const {
        return UIManager::Instance().panelDic.count(UIManager::PanelKey<T>()) > 0;
    }
    template <class T>
    T* Panel() const {
        return Live<T>() ? UIManager::Instance().GetPanel<T>() : nullptr;
    }
    void ClickButton(const engine::Ref<engine::Button>& b) {
        ASSERT_NE(b.get(), nullptr);
        Click(b.get());
    }
};

}  // namespace toyfront::test
