/*
 * Offers stamina in return for watching a video, in a small pop-up with a close button and a free
 * button. BuildTemplate creates the widgets and stores the two buttons, and Init attaches their
 * handlers. The free button leads to GetBrawn, which requests the video and leaves the payment to
 * a callback. That callback credits BrawnManager, updates the home panel if there is one, closes
 * the pop-up and reports the result. Showing and hiding also notify AdShow.
 */
#include "game/panels/BrawnPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/MainPanel.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

void BrawnPanel::Init() {
    if (engine::Button* no = noBtn.get()) {
        no->onClick += [] {
            UIManager::Instance().HidePanel<BrawnPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    }
    if (engine::Button* free = freeBtn.get()) {
        // The handler keeps a Ref and checks it on each click, so it does not call into a panel
        // that has been destroyed.
        engine::Ref<BrawnPanel> self(this);
        free->onClick += [self] {
            if (BrawnPanel* panel = self.get()) panel->GetBrawn();
            PanelSound::Play(PanelSound::kButton);
        };
    }
}

void BrawnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    // Runs as soon as the exit has been started, not when its fade ends; work that must wait for
    // the end belongs in cellBack.
    AdShow::AdHome();
}

void BrawnPanel::GetBrawn() {
    // The answer may come after the pop-up is gone; the reward is paid all the same, so the
    // callback reaches everything through the shared instances rather than this panel.
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true, VideoCallback([](bool watched) {
                                 // An unfinished video pays nothing and leaves the pop-up open, so
                                 // the player can try again.
                                 if (!watched) {
                                     AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
                                     return;
                                 }
                                 // The credit comes first, so the home panel is told after the new
                                 // count is stored. AddBrawns has no cap, so the reward can lift
                                 // stamina above BrawnsMax.
                                 BrawnManager::Instance().AddBrawns(kVideoReward);
                                 if (MainPanel* home = UIManager::Instance().GetPanel<MainPanel>())
                                     home->ChangeBrawn();
                                 UIManager::Instance().HidePanel<BrawnPanel>();
                                 // The amount is spelled out here and in the template's tip, so a
                                 // change of kVideoReward needs both texts changed too.
                                 AdShow::AdAlert("恭喜成功领取10体力!",
                                                 "Congratulations on successfully get 10 brawns!");
                             }));
}

void BrawnPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<BrawnPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();

    const Color window(0.16f, 0.22f, 0.32f, 1);
    engine::Transform* box =
        PanelTemplates::AddBox(form, "Window", Vector2(0, 0), Vector2(600, 380), window, 24)->transform();
    PanelTemplates::AddLabel(box, "Title", Vector2(0, 140), Vector2(520, 60), "体力", "Brawns", 40);

    auto* heart =
        PanelTemplates::AddChild(box, "Icon", Vector2(0, 40), Vector2(96, 96))->AddComponent<engine::Image>();
    heart->setSprite(engine::SpriteFactory::Icon(engine::IconKind::Heart, 96));
    heart->setColor(Color(0.93f, 0.3f, 0.33f, 1));
    heart->setRaycastTarget(false);
    PanelTemplates::AddLabel(box, "Tip", Vector2(0, -40), Vector2(540, 50), "观看视频领取10体力",
                             "Watch a video to get 10 brawns", 28);

    engine::Button* free = PanelTemplates::AddButton(box, "FreeBtn", Vector2(0, -125), Vector2(260, 76),
                                                     Color(0.27f, 0.72f, 0.36f, 1));
    // The label is moved 18 units right to make room for the play icon centred at -92.
    PanelTemplates::AddLabel(free->transform(), "Label", Vector2(18, 0), Vector2(200, 60), "免费领取", "Free",
                             32);
    auto* play = PanelTemplates::AddChild(free->transform(), "Icon", Vector2(-92, 0), Vector2(40, 40))
                     ->AddComponent<engine::Image>();
    play->setSprite(engine::SpriteFactory::Icon(engine::IconKind::Play, 40));
    play->setRaycastTarget(false);
    // The video button pulses for attention.
    free->gameObject()->AddComponent<ButtonScaler>();

    // The button reaches 272 + 34 = 306 across and 162 + 34 = 196 up, so it overhangs the window's
    // corner at (300, 190) by 6 units each way.
    engine::Button* no = PanelTemplates::AddButton(box, "NoBtn", Vector2(272, 162), Vector2(68, 68),
                                                   Color(0.85f, 0.33f, 0.3f, 1));
    auto* cross = PanelTemplates::AddChild(no->transform(), "Icon", Vector2(0, 0), Vector2(40, 40))
                      ->AddComponent<engine::Image>();
    cross->setSprite(engine::SpriteFactory::Icon(engine::IconKind::Close, 40));
    cross->setRaycastTarget(false);

    // Init wires the buttons through these fields and skips a null one, so a button not stored
    // here would show but do nothing when clicked.
    panel->noBtn = no;
    panel->freeBtn = free;
}

}  // namespace toyfront
