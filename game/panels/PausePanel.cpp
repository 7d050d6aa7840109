/*
 * Stops the battle while the pause panel is up and offers three ways out. ShowPanel and HidePanel
 * are a pair: one sets the global time scale to 0, the other sets it back to 1, each with its own
 * host advert call. Resume leaves through HidePanel, whereas Restart and Home hand over to
 * ResultPanel.
 */
#include "game/panels/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/ResultPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Vector2;

void PausePanel::Init() {
    // The table refers to the panel's own Ref members and lives only as long as this call.
    const struct {
        engine::Ref<engine::Button>& button;
        void (*action)();
    } wiring[] = {{restartBtn, &Restart}, {homeBtn, &Home}, {resumeBtn, &Resume}};
    for (const auto& w : wiring) {
        if (engine::Button* b = w.button.get()) {
            // The pointer is copied out because the handler outlives the table. The actions are
            // static, so the handler keeps no reference to the panel.
            void (*action)() = w.action;
            b->onClick += [action] {
                action();
                PanelSound::Play(PanelSound::kButton);
            };
        }
    }
}

void PausePanel::ShowPanel() {
    BasePanel::ShowPanel();
    engine::Time::setTimeScale(0);
    AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    // Restored within this call and not tied to cellBack, so the battle's clock does not depend on
    // a callback being passed.
    engine::Time::setTimeScale(1);
    AdShow::AdInGame();
}

void PausePanel::Resume() {
    UIManager::Instance().HidePanel<PausePanel>();
}

void PausePanel::Restart() {
    // The same road as the result panels' replay: "LoadScene" repeats the mode and the level.
    ResultPanel::Restart();
}

void PausePanel::Home() {
    // Home does not pass through HidePanel, so the reset done there would not happen; the time
    // scale is put back before the load is requested.
    engine::Time::setTimeScale(1);
    ResultPanel::LoadLoadingScene(ResultPanel::kHomeLoadScene);
    AdShow::AdHome();
}

void PausePanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<PausePanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    constexpr float kHeight = 360;
    engine::Transform* window = PopupLook::AddWindow(form, Vector2(600, kHeight));
    PopupLook::AddRibbon(window, kHeight, PopupLook::kBlue, "暂停", "PAUSED");
    PopupLook::AddIcon(window, "PauseMark", engine::IconKind::Pause, Vector2(0, 86), 72,
                       engine::Color(1, 1, 1, 0.35f));
    // The buttons stand 180 units apart, which is also the caption width in AddRoundButton, so
    // neighbouring captions meet without overlapping.
    panel->homeBtn = PopupLook::AddRoundButton(window, "HomeBtn", Vector2(-180, -40), engine::IconKind::Home,
                                               PopupLook::kBlue, "主页", "Home");
    panel->restartBtn =
        PopupLook::AddRoundButton(window, "RestartBtn", Vector2(0, -40), engine::IconKind::Restart,
                                  PopupLook::kGrey, "重玩", "Restart");
    panel->resumeBtn = PopupLook::AddRoundButton(window, "ResumeBtn", Vector2(180, -40),
                                                 engine::IconKind::Play, PopupLook::kGreen, "继续", "Resume");
}

}  // namespace toyfront
