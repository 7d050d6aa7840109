#include "game/panels/RewardPanels.h"

#include "game/panels/GirdPanel.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/SignPanel.h"
#include "game/panels/TurnPanel.h"

namespace toyfront {

void RewardPanels::Register() {
    PanelTemplates::RegisterPanel("SignPanel", &SignPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("TurnPanel", &TurnPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("GirdPanel", &GirdPanel::BuildTemplate);
}

}  // namespace toyfront
