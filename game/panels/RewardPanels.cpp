/*
 * Ties each panel name to the function that builds its template, so this has to run before any of
 * these panels is opened.
 */
#include "game/panels/RewardPanels.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/panels/FDPanel.h"
#include "game/panels/FDYPanel.h"
#include "game/panels/GirdPanel.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PromotionStartup.h"
#include "game/panels/RainAnime.h"
#include "game/panels/SignPanel.h"
#include "game/panels/SkinShopPanel.h"
#include "game/panels/TurnPanel.h"

namespace toyfront {

void RewardPanels::Register() {
    PanelTemplates::RegisterPanel("SignPanel", &SignPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("TurnPanel", &TurnPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("GirdPanel", &GirdPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("FDPanel", &FDPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("FDYPanel", &FDYPanel::BuildTemplate);
    // The rain button is not a panel, so it goes straight into the resources under its own path,
    // wrapped in a shared Template that holds its name and builder.
    engine::Resources::Register<engine::Template>(
        RainAnime::kButtonPath, std::make_shared<engine::Template>("FDBtn", &RainAnime::BuildButton));
    PromotionStartup::Register();
    PanelTemplates::RegisterPanel("SkinShopPanel", &SkinShopPanel::BuildTemplate);
}

}  // namespace toyfront
