#pragma once
// A runtime as the panel layer sees it after start-up: the scripted host on the wire with the
// receiver on its object, a fresh settings store in memory, a 1280 x 720 screen, the panel
// templates registered, plus two small panels of the tests' own that count their hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/ScriptedHost.h"
#include "game/panels/BasePanel.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"

namespace toyfront::test {

// Counts what the framework does to it. Two buttons sit in its frame, at template scale 0.7 so a
// pop-in (which ends at 1) can be told from none.
class ProbePanel : public BasePanel {
public:
    static inline int created = 0;
    int inits = 0;
    int shows = 0;
    int showsBeforeInit = -1;  // ShowPanel calls seen when Init ran

    void Awake() override {
        ++created;
        BasePanel::Awake();
    }
    void Init() override {
        ++inits;
        showsBeforeInit = shows;
    }
    void ShowPanel() override {
        ++shows;
        BasePanel::ShowPanel();
    }

    static void Build(engine::GameObject& root) { Fill(*root.AddComponent<ProbePanel>(), root); }

protected:
    static void Fill(BasePanel& panel, engine::GameObject& root) {
        engine::Transform* form = PanelTemplates::BuildPanelFrame(root, panel)->transform();
        for (const char* name : {"ButtonA", "ButtonB"}) {
            engine::GameObject* b = PanelTemplates::AddChild(form, name, {0, 0}, {100, 40});
            b->transform()->setLocalScale(engine::Vector3::one() * 0.7f);
            panel.buttons.push_back(b);
        }
    }
};

// A second panel class, for drawing order and distinct keys.
class OtherPanel : public ProbePanel {
public:
    static void Build(engine::GameObject& root) { Fill(*root.AddComponent<OtherPanel>(), root); }
};

// The other common kind: shown by plain activation, hidden by deactivating at once and then the
// default exit (the battle HUD and the home panel do so).
class PlainPanel : public ProbePanel {
public:
    void ShowPanel() override {
        ++shows;
        gameObject()->SetActive(true);
    }
    void HidePanel(std::function<void()> cellBack) override {
        gameObject()->SetActive(false);
        BasePanel::HidePanel(std::move(cellBack));
    }
    static void Build(engine::GameObject& root) { Fill(*root.AddComponent<PlainPanel>(), root); }
};

// A panel class without a template.
class MissingPanel : public BasePanel {};

class PanelFixture : public ::testing::Test {
protected:
    PanelFixture() {
        engine::Settings::Use(store.get());
        LanguageManager::mLanguage = Language::English;
        engine::Time::setTimeScale(1);
        rt.GetSystem<engine::RenderSystem>().setScreenSize({1280, 720});
        host = &HostBridge::Of(rt).Use<ScriptedHost>();
        receiver = ClientIdeMessage::Create()->GetComponent<ClientIdeMessage>();
        host->ClearCalls();  // the receiver's "onReady"
        PanelTemplates::Register();
        PanelTemplates::RegisterPanel("ProbePanel", &ProbePanel::Build);
        PanelTemplates::RegisterPanel("OtherPanel", &OtherPanel::Build);
        PanelTemplates::RegisterPanel("PlainPanel", &PlainPanel::Build);
        ProbePanel::created = 0;
        PanelSound::player = [this](const std::string& res) { sounds.push_back(res); };
    }
    ~PanelFixture() override {
        PanelSound::player = nullptr;
        engine::Settings::Use(nullptr);
    }

    UIManager& ui() { return UIManager::Instance(); }
    void Frames(int n) { rt.RunFrames(n); }
    // Lets the frame loop click the screen point (pixels) with the mouse.
    void Click(engine::Vector2 point) {
        engine::Input::FeedMousePosition(point);
        Frames(1);
        engine::Input::FeedMouseButton(0, true);
        Frames(1);
        engine::Input::FeedMouseButton(0, false);
        Frames(1);
    }
    // Centre of a widget on the screen, pixels.
    static engine::Vector2 CentreOf(engine::Component* c) {
        engine::Rect r = engine::RectTransform::Of(c)->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    engine::Runtime rt;
    ScriptedHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace toyfront::test
