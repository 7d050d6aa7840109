/*
 * Offers two ways on from the chosen side, each opening another panel on top while this one stays
 * up. BuildTemplate creates the buttons and stores them in the panel's references, and Init then
 * attaches the click handlers to them. The handlers capture nothing and reach panels through
 * UIManager by type.
 */
#include "game/panels/SelectPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/LevelPanel.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/SoldierLevelPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Vector2;
using L = MenuLayout;

// A reference that holds no button is skipped, so a partly filled panel still initialises.
// Handlers are added with +=, so a second call would make each click act twice.
void SelectPanel::Init() {
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<SelectPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = playBtn.get())
        b->onClick += [] {
            UIManager::Instance().ShowPanel<LevelPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = levelUpBtn.get())
        b->onClick += [] {
            UIManager::Instance().ShowPanel<SoldierLevelPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
}

void SelectPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdLevelChoose();
}

// The advert call follows the base call directly and is not part of cellBack, so it does not wait
// for the callback.
void SelectPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdLevelChoose();
}

void SelectPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<SelectPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(700, 420), "准备出战", "Ready for battle");
    panel->closeBtn = L::AddCloseButton(window);
    // The two buttons are 280 wide and centred at -160 and 160, which leaves a gap of 40 between
    // them and 50 to each edge of the 700-wide window.
    engine::Button* play = L::AddTextButton(window, "PlayBtn", Vector2(-160, -40), Vector2(280, 180),
                                            L::kGreen, "开始", "PLAY", 40);
    L::AddIcon(play->transform(), engine::IconKind::Play, Vector2(0, 50), Vector2(56, 56));
    panel->playBtn = play;
    engine::Button* up = L::AddTextButton(window, "LevelUpBtn", Vector2(160, -40), Vector2(280, 180),
                                          L::kOrange, "升级", "LEVEL UP", 40);
    L::AddIcon(up->transform(), engine::IconKind::ArrowUp, Vector2(0, 50), Vector2(56, 56));
    panel->levelUpBtn = up;
}

}  // namespace toyfront
