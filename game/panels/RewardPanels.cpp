#include "game/panels/RewardPanels.h"

#include "game/panels/PanelTemplates.h"
#include "game/panels/SignPanel.h"
#include "game/panels/TurnPanel.h"

namespace toyfront {

void RewardPanels::Register() {
    PanelTemplates::RegisterPanel("SignPanel", &SignPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("TurnPanel", &TurnPanel::BuildTemplate);
}

}  // namespace toyfront
