#pragma once
// The classic menus as the game runs them: the shipped content, art and achievement list, a
// settings store (in memory unless a test brings its own), the scripted host with the receiver,
// the panel templates with the play-loop scenes (home, loading) and a 1280 x 720 screen, so
// canvas units are pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementsData.h"
#include "game/achievements/Poppup.h"
#include "game/achievements/PoppupController.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/ScriptedHost.h"
#include "game/menus/MenuController.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/ClassicMenuScene.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/InterfaceArt.h"
#include "game/scenes/PlayLoopScenes.h"

namespace toyfront::test {

class ClassicFixture {
public:
    static void LoadContentOnce() {
        if (GameSetup::hasContent() && AchievementsData::instance) return;
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }

    // Before anything of the game: the runtime's services and the profile store.
    void Start(engine::Runtime& runtime, engine::SettingsStore* useStore = nullptr, int width = 1280,
               int height = 720) {
        rt = &runtime;
        engine::Settings::Use(useStore ? useStore : store.get());
        engine::Random::InitState(77);
        engine::Time::setTimeScale(1);
        LanguageManager::mLanguage = Language::English;
        runtime.GetSystem<engine::RenderSystem>().setScreenSize(
            {static_cast<float>(width), static_cast<float>(height)});
        host = &HostBridge::Of(runtime).Use<ScriptedHost>();
        ClientIdeMessage::Create();
        PanelTemplates::Register();
        InterfaceArt::Register(std::string(TOYFRONT_CONTENT_DIR) + "/art");
        pd = GameSetup::Install();
        PlayLoopScenes::Register();
        PanelSound::player = [this](const std::string& res) { sounds.push_back(res); };
    }
    void Stop() {
        PanelSound::player = nullptr;
        LanguageManager::mLanguage = Language::English;
        // A test may have ended its runtime already (one declared in the test body).
        if (engine::Runtime::TryCurrent()) engine::Time::setTimeScale(1);
    }
    ~ClassicFixture() { engine::Settings::Use(nullptr); }

    // Opens the classic menu scene and runs its first frames (every Start).
    void LoadMenu() {
        engine::SceneManager::LoadScene(ClassicMenuScene::kName);
        rt->RunFrames(2);
        mc = MenuController::instance;
        ASSERT_NE(mc, nullptr);
    }

    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / rt->frameSeconds() + 0.5f);
        rt->RunFrames(frames);
    }

    // Lets the event system click the centre of a widget, as a finger would.
    void Click(engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        const engine::Rect r = engine::RectTransform::Of(widget)->worldRect();
        engine::Input::FeedMousePosition({r.x + r.width / 2, r.y + r.height / 2});
        rt->RunFrames(1);
        engine::Input::FeedMouseButton(0, true);
        rt->RunFrames(1);
        engine::Input::FeedMouseButton(0, false);
        rt->RunFrames(1);
    }
    // The button of that name under the shown menus (or anywhere in the scene).
    static engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* b : engine::Object::FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) return b;
        return nullptr;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) {
        return t.get() ? t.get()->text() : "<none>";
    }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static Poppup* Pop() { return PoppupController::instance ? PoppupController::instance->poppup : nullptr; }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    engine::Runtime* rt = nullptr;
    ScriptedHost* host = nullptr;
    PlayerData* pd = nullptr;
    MenuController* mc = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace toyfront::test
