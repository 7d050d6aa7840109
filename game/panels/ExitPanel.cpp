/*
 * Lets the host choose between asking the player and quitting. ShowPanel hands it two callbacks,
 * one that brings the panel into view and one that calls Exit. The yes button also ends in Exit,
 * while the no button just hides the panel.
 */
#include "game/panels/ExitPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Vector2;
using L = MenuLayout;

void ExitPanel::Init() {
    if (engine::Button* b = noBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<ExitPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = yesBtn.get())
        b->onClick += [] {
            Exit();
            PanelSound::Play(PanelSound::kButton);
        };
}

void ExitPanel::ShowPanel() {
    // Until the host answers, the panel stays out of sight: it is shown only if the channel asks.
    gameObject()->SetActive(true);
    for (engine::CanvasGroup* g : {canvasGroup.get(), panelCanvasGroup.get()})
        if (g) g->setAlpha(0);
    // The answer may arrive after the panel is gone, so the callback holds a Ref and tests it
    // instead of keeping this.
    engine::Ref<ExitPanel> self(this);
    AdShow::AdQuitFrom(
        [self] {
            AdShow::AdCom();
            // The qualified name reaches the base version; a plain ShowPanel call would run this
            // override again and ask the host once more.
            if (ExitPanel* p = self.get()) p->BasePanel::ShowPanel();
        },
        [] { Exit(); });
}

// Static and free of instance state, so it works for the host's callback as well as for the
// button.
void ExitPanel::Exit() {
    UIManager::Instance().HidePanel<ExitPanel>();
    AdShow::AdQuit();
}

void ExitPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<ExitPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(560, 320), "退出游戏", "Exit game");
    PanelTemplates::AddLabel(window, "Question", Vector2(0, 20), Vector2(500, 60), "确定要退出游戏吗?",
                             "Do you really want to leave?", 30);
    panel->noBtn = L::AddTextButton(window, "NoBtn", Vector2(-120, -90), Vector2(200, 72), L::kGreen,
                                    "再玩一会", "Keep playing", 26);
    panel->yesBtn =
        L::AddTextButton(window, "YesBtn", Vector2(120, -90), Vector2(200, 72), L::kRed, "退出", "Exit", 28);
}

}  // namespace toyfront
