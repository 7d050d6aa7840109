#pragma once
// The battle scene as the game runs it, with the panel layer: the shipped content, a settings
// store in memory, the scripted host with the receiver, the panel templates, a 1280 x 720 screen
// (canvas units are pixels) and a recorder of the panel sounds. Load() opens "GameScene", whose
// start-up component opens the battle HUD.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/ScriptedHost.h"
#include "game/panels/GamePanel.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/SoldierEnitty.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/GameSetup.h"
#include "tests/support/BattleSession.h"

namespace toyfront::test {

class HudFixture : public BattleSession {
public:
    // An empty scene to leave the battle for.
    static constexpr const char* kOtherScene = "Elsewhere";

    // Before the runtime: everything the battle scene expects to exist already.
    void Start(engine::Runtime& runtime, int width = 1280, int height = 720) {
        rt = &runtime;
        UseStore();
        engine::Random::InitState(4242);
        engine::Time::setTimeScale(1);
        LanguageManager::mLanguage = Language::English;
        runtime.GetSystem<engine::RenderSystem>().setScreenSize(
            {static_cast<float>(width), static_cast<float>(height)});
        host = &HostBridge::Of(runtime).Use<ScriptedHost>();
        ClientIdeMessage::Create();
        PanelTemplates::Register();
        Install(runtime);
        engine::SceneManager::RegisterScene(kOtherScene, 99, [] {});
        PanelSound::player = [this](const std::string& res) { sounds.push_back(res); };
    }
    void Stop() {
        PanelSound::player = nullptr;
        GamePanel::showPausePanel = nullptr;
        LanguageManager::mLanguage = Language::English;
        engine::Time::setTimeScale(1);
    }
    ~HudFixture() { ReleaseStore(); }

    // Opens the battle scene in the mode and runs its first frames (every Start, the HUD's Init).
    void Load(GameType mode, int side = 0, int enemy = 1, int mission = 0) {
        ASSERT_NO_FATAL_FAILURE(
            BattleSession::Load({.mode = mode, .side = side, .enemy = enemy, .mission = mission}));
        rt->RunFrames(2);
        hud = UIManager::Instance().GetPanel<GamePanel>();
        ASSERT_NE(hud, nullptr);
    }

    // A unit placed by touch in the open zone: what the placement asks of the army spawner.
    // The spawn points of the test location lie inside its spawn zones.
    Bot* Place(int team = 0) {
        const auto& teams = bc->teamsInfos;
        engine::Vector3 at = teams[static_cast<std::size_t>(team)].startPlace
                                 ? teams[static_cast<std::size_t>(team)].startPlace->position()
                                 : engine::Vector3::zero();
        at.x += static_cast<float>(placed++ % 5) * 4.f;
        const int before = teams[static_cast<std::size_t>(team)].botsCount();
        bc->SpawnBotInZone(at);
        const auto& list = bc->teamsInfos[static_cast<std::size_t>(team)];
        if (list.botsCount() == before) return nullptr;
        return list.botsTanks.empty() ? nullptr : list.botsTanks.back();
    }

    // Lets the event system click the centre of a widget, as a finger would.
    void Click(engine::Component* widget) {
        const engine::Rect r = engine::RectTransform::Of(widget)->worldRect();
        engine::Input::FeedMousePosition({r.x + r.width / 2, r.y + r.height / 2});
        rt->RunFrames(1);
        engine::Input::FeedMouseButton(0, true);
        rt->RunFrames(1);
        engine::Input::FeedMouseButton(0, false);
        rt->RunFrames(1);
        // What the click asked of the battle is applied at the next step boundary.
        rt->RunFrames(1);
    }

    SoldierEnitty* Card(int i) const { return hud->elements.at(static_cast<std::size_t>(i)).get(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) {
        return t.get() ? t.get()->text() : "<none>";
    }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    bool ListShown() const {
        return hud->selectSoldierView.get() && hud->selectSoldierView.get()->activeSelf();
    }

    ScriptedHost* host = nullptr;
    GamePanel* hud = nullptr;
    std::vector<std::string> sounds;
    int placed = 0;
};

}  // namespace toyfront::test
