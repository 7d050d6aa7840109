/*
 * Builds the rating dialog and connects its three buttons to the static answers of RateUsPrompt,
 * which do the storing and closing. BuildTemplate makes the widgets and stores the buttons in the
 * panel's Refs; Init reads those Refs, so a button that is not set is simply left unwired.
 */
#include "game/panels/RateUsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/RateUsPrompt.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

void RateUsPanel::Init() {
    // The table pairs each button with its answer and refers to the members themselves, so it is
    // valid just for the length of this call.
    const struct {
        engine::Ref<engine::Button>& button;
        void (*action)();
    } wiring[] = {
        {rateBtn, &RateUsPrompt::Rate}, {laterBtn, &RateUsPrompt::Later}, {neverBtn, &RateUsPrompt::Never}};
    for (const auto& w : wiring) {
        if (engine::Button* b = w.button.get()) {
            // The function pointer is copied into the handler, which outlives the table; capturing
            // w by reference would leave it dangling after Init.
            void (*action)() = w.action;
            b->onClick += [action] {
                action();
                PanelSound::Play(PanelSound::kButton);
            };
        }
    }
}

void RateUsPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<RateUsPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    constexpr float kHeight = 450;
    engine::Transform* window = PopupLook::AddWindow(form, Vector2(640, kHeight));
    PopupLook::AddRibbon(window, kHeight, PopupLook::kGold, "给我们评分", "RATE US");

    // The centres run from -140 to 140 in steps of 70, so 60-unit stars have gaps of 10 and the
    // row is centred on x = 0.
    for (int i = 0; i < 5; ++i)
        PopupLook::AddIcon(window, "Star", engine::IconKind::Star, Vector2(-140.f + 70.f * i, 122), 60,
                           PopupLook::kGold);
    PanelTemplates::AddLabel(window, "Question", Vector2(0, 54), Vector2(580, 44), "喜欢玩具前线吗?",
                             "Enjoying Toyfront?", 32);
    PanelTemplates::AddLabel(window, "Ask", Vector2(0, 10), Vector2(580, 40), "花一点时间给我们评分吧",
                             "Please take a moment to rate it", 24, Color(0.8f, 0.86f, 0.95f, 1));

    engine::Button* rate =
        PopupLook::AddPillButton(window, "RateBtn", Vector2(0, -68), Vector2(300, 76), PopupLook::kGreen,
                                 "去评分", "Rate now", 32, true, engine::IconKind::Star);
    rate->gameObject()->AddComponent<ButtonScaler>();
    panel->rateBtn = rate;
    // Later and Never are 260 apart and 220 wide, which leaves 40 between them; a longer caption
    // has to fit within that width.
    panel->laterBtn = PopupLook::AddPillButton(window, "LaterBtn", Vector2(-130, -166), Vector2(220, 56),
                                               PopupLook::kBlue, "稍后", "Later", 26);
    panel->neverBtn = PopupLook::AddPillButton(window, "NeverBtn", Vector2(130, -166), Vector2(220, 56),
                                               PopupLook::kGrey, "不再提示", "Never", 26);
}

}  // namespace toyfront
