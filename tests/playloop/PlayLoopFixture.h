#pragma once
// The game's runtime as the executable sets it up, for the road around the battle: the shipped
// content and the battle scene, the start, menu and loading scenes, the panel templates, the
// scripted host with the receiver, a 1280 x 720 screen, the profile store and a fixed wall clock
// for the stamina timer. The settings store is in memory, or a file store in dataDir when a test
// relaunches (Relaunch() ends the runtime the way quitting does and starts a fresh one on the same
// files).
//
// Stand-ins for the panels another part of the game brings (the starter pack, the coin pop-up,
// the result panels, pause): probe panels under their names, so the menu's calls to them show.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/ScriptedHost.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PlayLoopScenes.h"
#include "tests/support/TempDir.h"

namespace toyfront::test {

// A panel of another part of the game, standing in under its own name, with a close button.
class StandInPanel : public BasePanel {
public:
    engine::Ref<engine::Button> closeBtn;
    void Init() override {
        const std::string key = UIManager::ShortName(typeid(*this));
        if (engine::Button* b = closeBtn.get()) b->onClick += [key] { UIManager::Instance().HidePanel(key); };
    }
    static void Fill(StandInPanel& panel, engine::GameObject& root) {
        engine::Transform* form = PanelTemplates::BuildPanelFrame(root, panel)->transform();
        panel.closeBtn =
            PanelTemplates::AddButton(form, "CloseBtn", {0, 0}, {120, 80}, engine::Color::white());
    }
};
#define TOYFRONT_STAND_IN(Name)                                                                 \
    class Name final : public StandInPanel {                                                    \
    public:                                                                                     \
        static void Build(engine::GameObject& root) { Fill(*root.AddComponent<Name>(), root); } \
    };
TOYFRONT_STAND_IN(PackPanel)
TOYFRONT_STAND_IN(GetCoinsPanel)
TOYFRONT_STAND_IN(WinPanel)
TOYFRONT_STAND_IN(LostPanel)
TOYFRONT_STAND_IN(PausePanel)
#undef TOYFRONT_STAND_IN

class PlayLoopFixture : public ::testing::Test {
protected:
    using Call = ScriptedHost::CallRecord;

    static void SetUpTestSuite() {
        if (GameSetup::hasContent()) return;
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }

    PlayLoopFixture() { Launch(); }
    ~PlayLoopFixture() override { Shutdown(); }

    // A store in dataDir instead of memory, from the next Launch on (call Relaunch()).
    void UseFiles() { _files = true; }

    void Launch() {
        store = _files ? engine::SettingsStore::OpenFile(dataDir.path()) : engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        rt = std::make_unique<engine::Runtime>();
        engine::Random::InitState(4242);
        engine::Time::setTimeScale(1);
        LanguageManager::mLanguage = Language::English;
        rt->GetSystem<engine::RenderSystem>().setScreenSize({1280, 720});
        host = &HostBridge::Of(*rt).Use<ScriptedHost>();
        ClientIdeMessage::Create();
        PanelTemplates::Register();
        RegisterStandIns();
        pd = GameSetup::Install();
        PlayLoopScenes::Register();
        BrawnManager::Instance().clock = [this] { return now; };
        PanelSound::player = [this](const std::string& res) { sounds.push_back(res); };
    }
    void Shutdown() {
        if (!rt) return;
        PanelSound::player = nullptr;
        engine::Time::setTimeScale(1);
        LanguageManager::mLanguage = Language::English;
        rt->NotifyApplicationQuit();
        rt.reset();
        engine::Settings::Use(nullptr);
        store.reset();
    }
    void Relaunch() {
        Shutdown();
        Launch();
    }

    virtual void RegisterStandIns() {
        PanelTemplates::RegisterPanel("PackPanel", &PackPanel::Build);
        PanelTemplates::RegisterPanel("GetCoinsPanel", &GetCoinsPanel::Build);
        PanelTemplates::RegisterPanel("WinPanel", &WinPanel::Build);
        PanelTemplates::RegisterPanel("LostPanel", &LostPanel::Build);
        PanelTemplates::RegisterPanel("PausePanel", &PausePanel::Build);
    }

    UIManager& ui() { return UIManager::Instance(); }
    BrawnManager& brawn() { return BrawnManager::Instance(); }
    void Frames(int n) { rt->RunFrames(n); }
    void Seconds(float s) { rt->RunFor(s); }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
    void Load(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        Frames(2);
    }

    // Whether a panel of this key is live and shown.
    bool Shown(const std::string& key) {
        auto it = ui().panelDic.find(key);
        if (it == ui().panelDic.end()) return false;
        BasePanel* p = it->second.get();
        return p && p->gameObject()->activeInHierarchy() && !p->hiding();
    }
    bool Live(const std::string& key) {
        auto it = ui().panelDic.find(key);
        return it != ui().panelDic.end() && it->second.get();
    }
    template <class T>
    T* Panel() {
        auto it = ui().panelDic.find(UIManager::PanelKey<T>());
        return it == ui().panelDic.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    static bool Active(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) {
        return t.get() ? t.get()->text() : "<none>";
    }

    // The event system clicks the widget's centre as a finger would: down, a frame, up, a frame.
    void Click(engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(Active(widget)) << widget->gameObject()->name() << " is not on screen";
        const engine::Rect r = engine::RectTransform::Of(widget)->worldRect();
        engine::Input::FeedMousePosition({r.x + r.width / 2, r.y + r.height / 2});
        Frames(1);
        engine::Input::FeedMouseButton(0, true);
        Frames(1);
        engine::Input::FeedMouseButton(0, false);
        Frames(1);
    }
    template <class T>
    void Click(const engine::Ref<T>& widget) {
        Click(static_cast<engine::Component*>(widget.get()));
    }

    // The last notice the game asked the host to show ("" when none).
    std::string LastAlert() const {
        const std::vector<std::string> alerts = host->ParametersOf("ADShowAlert");
        return alerts.empty() ? std::string() : alerts.back();
    }
    bool Called(const Call& call) const {
        for (const Call& c : host->calls())
            if (c == call) return true;
        return false;
    }

    engine::test::TempDir dataDir{"playloop"};
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> rt;
    ScriptedHost* host = nullptr;
    PlayerData* pd = nullptr;
    std::vector<std::string> sounds;
    std::chrono::local_seconds now{std::chrono::local_days{std::chrono::year{2026} / 3 / 14} +
                                   std::chrono::hours{10}};

private:
    bool _files = false;
};

}  // namespace toyfront::test
