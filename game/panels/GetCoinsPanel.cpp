/*
 * Builds the coin pop-up in code and runs it. BuildTemplate lays out the window and stores the two
 * buttons in the panel's fields, Init hooks the clicks to them, and GetCoins sends the video
 * request, whose answer arrives in a callback. That callback captures nothing and reaches the coin
 * store and the pop-up through singletons, so it does not depend on the panel that asked.
 */
#include "game/panels/GetCoinsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

void GetCoinsPanel::Init() {
    if (engine::Button* no = noBtn.get()) {
        no->onClick += [] {
            UIManager::Instance().HidePanel<GetCoinsPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    }
    if (engine::Button* free = freeBtn.get()) {
        // The handler keeps a Ref and tests it on each click, so GetCoins runs only while the Ref
        // still yields a panel; the sound plays either way.
        engine::Ref<GetCoinsPanel> self(this);
        free->onClick += [self] {
            if (GetCoinsPanel* panel = self.get()) panel->GetCoins();
            PanelSound::Play(PanelSound::kButton);
        };
    }
}

void GetCoinsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> cellBack) {
    // The callback is moved into the base class here, so it must not be used after this line.
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void GetCoinsPanel::GetCoins() {
    // The answer may come after the pop-up is gone; the coins are paid all the same.
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true, VideoCallback([](bool watched) {
                                 if (!watched) {
                                     AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
                                     return;
                                 }
                                 BrawnManager::Instance().AddCoins(kVideoReward);
                                 // The coin texts of the home panel and the unit-level panel are
                                 // refreshed here, through GetPanel, once those panels exist.
                                 UIManager::Instance().HidePanel<GetCoinsPanel>();
                                 // The number is written out in this notice and in the tip of the
                                 // template, while the payment uses kVideoReward; a new reward
                                 // means changing these texts too.
                                 AdShow::AdAlert("恭喜成功领取1000金币!",
                                                 "Congratulations on successfully get 1000 coins!");
                             }));
}

void GetCoinsPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<GetCoinsPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    constexpr float kHeight = 380;
    engine::Transform* window = PopupLook::AddWindow(form, Vector2(600, kHeight));
    PopupLook::AddRibbon(window, kHeight, PopupLook::kGold, "金币", "Coins");

    PopupLook::AddIcon(window, "Icon", engine::IconKind::Coin, Vector2(-70, 50), 96, PopupLook::kGold);
    // Builds "+1000" from a kVideoReward of 1000, so this label follows the constant.
    PopupLook::AddValue(window, "Amount", Vector2(60, 50), Vector2(200, 70), 52, PopupLook::kGoldText)
        ->setText(std::string(1, '+').append(std::to_string(kVideoReward)));
    PanelTemplates::AddLabel(window, "Tip", Vector2(0, -40), Vector2(540, 50), "观看视频领取1000金币",
                             "Watch a video to get 1000 coins", 28);

    engine::Button* free = PopupLook::AddPillButton(window, "FreeBtn", Vector2(0, -125), Vector2(260, 76),
                                                    PopupLook::kGreen, "免费领取", "Free", 32, true);
    free->gameObject()->AddComponent<ButtonScaler>();

    engine::Button* no =
        PanelTemplates::AddButton(window, "NoBtn", Vector2(272, 162), Vector2(68, 68), PopupLook::kRed);
    PopupLook::AddIcon(no->transform(), "Icon", engine::IconKind::Close, Vector2(0, 0), 40, Color::white());

    // Init hooks only the buttons it finds in these fields; one left unset would be visible but do
    // nothing when clicked.
    panel->noBtn = no;
    panel->freeBtn = free;
}

}  // namespace toyfront
