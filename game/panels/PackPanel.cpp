/*
 * Shows the starter pack offer and pays it out after a rewarded video. A tap on the get button
 * runs RequestVideo, whose callback adds the coins and stamina, stores the taken flag in the
 * settings, and then refreshes the home panel, the notice and this panel. The stored flag is the
 * one state that decides whether the button shows and whether a payment happens. Showing and
 * hiding the panel also switch the host's advert placement through AdCom and AdHome.
 */
#include "game/panels/PackPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuArt.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/TipsPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

bool PackPanel::taken() const {
    // MenuScene reads the same settings key through its own SavePackGetState, so the two strings
    // must stay equal, or the panel would keep opening after the pack is taken.
    return engine::Settings::GetInt(SavePackGetState) > 0;
}

void PackPanel::ShowGetButton() {
    if (engine::Button* b = getPackBtn.get()) b->gameObject()->SetActive(!taken());
}

// Handlers are added with +=, so this must run once per panel; a second run would request two
// videos per tap.
void PackPanel::Init() {
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<PackPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    // The handler holds a Ref instead of a raw this and checks it on each tap, so a destroyed
    // panel is skipped.
    engine::Ref<PackPanel> self(this);
    if (engine::Button* b = getPackBtn.get())
        b->onClick += [self] {
            if (PackPanel* p = self.get()) p->RequestVideo();
            PanelSound::Play(PanelSound::kButton);
        };
    ShowGetButton();
}

void PackPanel::ShowPanel() {
    BasePanel::ShowPanel();
    // Init sets the button too, but the pack may have been taken since, so the state is read again
    // at each showing.
    ShowGetButton();
    AdShow::AdCom();
}

void PackPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void PackPanel::RequestVideo() {
    engine::Log::Info("获得礼包");
    engine::Ref<PackPanel> self(this);
    // The key and the picture are copied into the callback because the answer may come after this
    // panel is gone. The payment and the notice then still work; only the final button refresh
    // needs the panel.
    const std::string key = SavePackGetState;
    const std::shared_ptr<engine::Sprite> picture = itemSprite;
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true,
                             VideoCallback([self, key, picture](bool watched) {
                                 // A failed or aborted video leaves the flag untouched, so the
                                 // pack can be requested again.
                                 if (!watched) {
                                     AdShow::AdAlert("获得礼包奖励失败!", "Failed to obtain Package!");
                                     return;
                                 }
                                 // Twice the same answer (a host that repeats itself) pays once.
                                 if (engine::Settings::GetInt(key) > 0) return;
                                 // BuildTemplate prints the same two constants on its labels, so
                                 // the offer and the payment change together.
                                 BrawnManager::Instance().AddCoins(kCoins);
                                 BrawnManager::Instance().AddBrawns(kBrawns);
                                 // Storing the flag is what makes the check above stop a repeated
                                 // answer, and what hides the button in ShowGetButton below.
                                 engine::Settings::SetInt(key, 1);
                                 engine::Settings::Save();
                                 // The home panel need not exist at this moment; its counters are
                                 // refreshed only if it does.
                                 if (MainPanel* home = UIManager::Instance().GetPanel<MainPanel>()) {
                                     home->ChangeBrawn();
                                     home->ChangeCoins();
                                 }
                                 if (TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>())
                                     tips->UpdateContext("神秘大礼包", picture);
                                 if (PackPanel* p = self.get()) p->ShowGetButton();
                             }));
}

void PackPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<PackPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    // Shared by the window and the ribbon: AddRibbon places itself at half this height, so a
    // different value there would move it off the top edge.
    constexpr float kHeight = 440;
    engine::Transform* window = PopupLook::AddWindow(form, Vector2(640, kHeight));
    PopupLook::AddRibbon(window, kHeight, PopupLook::kRed, "新手礼包", "Starter pack");

    // Kept on the panel as well as in the image, since RequestVideo hands it to the notice later.
    panel->itemSprite = MenuArt::Pack();
    auto* picture = PanelTemplates::AddChild(window, "Picture", Vector2(-170, 40), Vector2(160, 160))
                        ->AddComponent<engine::Image>();
    picture->setSprite(panel->itemSprite);
    picture->setRaycastTarget(false);
    PopupLook::AddIcon(window, "CoinIcon", engine::IconKind::Coin, Vector2(10, 80), 56, PopupLook::kGold);
    PopupLook::AddValue(window, "Coins", Vector2(150, 80), Vector2(200, 60), 44, PopupLook::kGoldText)
        ->setText("+" + std::to_string(kCoins));
    PopupLook::AddIcon(window, "BrawnIcon", engine::IconKind::Heart, Vector2(10, 0), 56,
                       Color(0.95f, 0.35f, 0.38f, 1));
    PopupLook::AddValue(window, "Brawns", Vector2(150, 0), Vector2(200, 60), 44, Color::white())
        ->setText("+" + std::to_string(kBrawns));
    PanelTemplates::AddLabel(window, "Tip", Vector2(0, -80), Vector2(580, 44), "观看视频领取,仅此一次",
                             "Watch a video to take it, once only", 26);

    engine::Button* get = PopupLook::AddPillButton(window, "GetPackBtn", Vector2(0, -155), Vector2(280, 76),
                                                   PopupLook::kGreen, "领取礼包", "Get the pack", 30, true);
    get->gameObject()->AddComponent<ButtonScaler>();
    // Sits over the window's top right corner: centred at (292, 192) and 68 wide, it reaches x 326
    // and y 226, 6 units past the 640 x 440 body on both sides.
    engine::Button* close =
        PanelTemplates::AddButton(window, "CloseBtn", Vector2(292, 192), Vector2(68, 68), PopupLook::kRed);
    PopupLook::AddIcon(close->transform(), "Icon", engine::IconKind::Close, Vector2(0, 0), 40,
                       Color::white());

    panel->closeBtn = close;
    panel->getPackBtn = get;
}

}  // namespace toyfront
