/*
 * Asks for a confirmation and passes a yes on to the host shell. Init wires the two buttons that
 * BuildTemplate stored in the panel. Showing and hiding let the base class do its work first and
 * then call AdShow, with AdCom on show and AdHome on hide.
 */
#include "game/panels/LogoutPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Vector2;
using L = MenuLayout;

void LogoutPanel::Init() {
    if (engine::Button* b = noBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<LogoutPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    // This handler does not hide the panel itself, unlike the one for No.
    if (engine::Button* b = yesBtn.get())
        b->onClick += [] {
            AdShow::AdLogout();
            PanelSound::Play(PanelSound::kButton);
        };
}

void LogoutPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

// AdHome is called as soon as the base call returns; it is not tied to cellBack, which is moved
// into that call.
void LogoutPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void LogoutPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<LogoutPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(560, 320), "退出登录", "Log out");
    PanelTemplates::AddLabel(window, "Question", Vector2(0, 20), Vector2(500, 60), "确定要退出登录吗?",
                             "Log out of your account?", 30);
    panel->noBtn = L::AddTextButton(window, "NoBtn", Vector2(-120, -90), Vector2(200, 72), L::kGreen, "取消",
                                    "Cancel", 28);
    panel->yesBtn = L::AddTextButton(window, "YesBtn", Vector2(120, -90), Vector2(200, 72), L::kOrange,
                                     "退出登录", "Log out", 28);
}

}  // namespace toyfront
