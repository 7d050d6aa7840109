/*
 * Adds the defeat look, sound and host calls to the shared result panel. BuildTemplate has
 * BuildCommon make the window and its buttons, Init wires them through the base class, and
 * ShowPanel runs the base entrance before its own calls.
 */
#include "game/panels/LostPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PopupLook.h"

namespace toyfront {

void LostPanel::Init() {
    WireCommonButtons();
}

void LostPanel::ShowPanel() {
    BasePanel::ShowPanel();
    ShowWatchButton();
    PanelSound::Play("Sounds/Lost");
    AdShow::AdLost();
    ClientIdeSystem::Control("onReqOperate", 4);
}

void LostPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<LostPanel>();
    BuildCommon(root, *panel, PopupLook::kRed, "失败", "DEFEAT");
    // Two ways on: spread them over the window.
    if (auto* home = engine::RectTransform::Of(panel->homeBtn.get())) home->setAnchoredPosition({-110, -72});
    if (auto* restart = engine::RectTransform::Of(panel->restartBtn.get()))
        restart->setAnchoredPosition({110, -72});
}

}  // namespace toyfront
