/*
 * Offers the next level in exchange for a watched video. BuildTemplate() creates the window and
 * stores the two buttons that Init() wires up. The unlock button leads to RequestVideo(), whose
 * callback either reports failure and leaves the panel open, or advances the campaign, updates the
 * level panel and hides this one.
 */
#include "game/panels/UnlockPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/ButtonScaler.h"
#include "game/panels/LevelPanel.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Vector2;
using L = MenuLayout;

void UnlockPanel::Init() {
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<UnlockPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    // The handler needs this instance, so it holds a Ref and does nothing once the panel is gone.
    // The close handler needs no instance, as it goes through the registry.
    engine::Ref<UnlockPanel> self(this);
    if (engine::Button* b = unLockBtn.get())
        b->onClick += [self] {
            PanelSound::Play(PanelSound::kButton);
            if (UnlockPanel* p = self.get()) p->RequestVideo();
        };
}

void UnlockPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    // Called as soon as the base class has taken the callback; it is not tied to cellBack running.
    AdShow::AdHome();
}

void UnlockPanel::RequestVideo() {
    // The callback captures nothing, so it does not depend on this panel still existing when the
    // video result arrives.
    ClientIdeSystem::Control("ADShowVideo", kVideoTag, true, VideoCallback([](bool watched) {
                                 if (!watched) {
                                     AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
                                     return;
                                 }
                                 BrawnManager::Instance().NextLevel();
                                 // GetPanel() creates an inactive LevelPanel when none is live,
                                 // and returns null if its template is unusable, hence the check.
                                 if (LevelPanel* p = UIManager::Instance().GetPanel<LevelPanel>())
                                     p->SetUnLockingStatus();
                                 UIManager::Instance().HidePanel<UnlockPanel>();
                                 AdShow::AdAlert("恭喜成功解锁下一关卡!",
                                                 "Congratulations on successfully unlocking the next level!");
                             }));
}

void UnlockPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<UnlockPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(600, 380), "解锁关卡", "Unlock a level");
    panel->closeBtn = L::AddCloseButton(window);
    L::AddIcon(window, engine::IconKind::Lock, Vector2(0, 50), Vector2(96, 96), L::kGold);
    PanelTemplates::AddLabel(window, "Tip", Vector2(0, -30), Vector2(540, 50), "观看视频解锁下一关",
                             "Watch a video to open the next level", 26);
    engine::Button* watch = L::AddTextButton(window, "UnLockBtn", Vector2(0, -115), Vector2(260, 76),
                                             L::kGreen, "免费解锁", "Unlock", 32);
    watch->gameObject()->AddComponent<ButtonScaler>();
    panel->unLockBtn = watch;
}

}  // namespace toyfront
