#include "game/panels/RewardPanels.h"

#include "game/panels/PanelTemplates.h"
#include "game/panels/SignPanel.h"

namespace toyfront {

void RewardPanels::Register() {
    PanelTemplates::RegisterPanel("SignPanel", &SignPanel::BuildTemplate);
}

}  // namespace toyfront
