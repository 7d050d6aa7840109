#include "game/panels/SoldierEnitty.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/panels/GamePanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void SoldierEnitty::Start() {
    if (engine::Button* button = selectBtn.get()) {
        engine::Ref<SoldierEnitty> self(this);
        button->onClick += [self] {
            if (SoldierEnitty* card = self.get()) card->Pick();
        };
    }
}

void SoldierEnitty::Update() {
    engine::GameObject* mark = selectedMark.get();
    if (!mark) return;
    // The card's own panel, without the registry: asking it could create a HUD from a card of a
    // panel that is being torn down.
    const GamePanel* panel = gameObject()->GetComponentInParent<GamePanel>(true);
    const bool picked = panel && panel->selectedElementId == id;
    if (mark->activeSelf() != picked) mark->SetActive(picked);
}

void SoldierEnitty::Pick() {
    if (GamePanel* panel = UIManager::Instance().GetPanel<GamePanel>()) panel->selectedElementId = id;
    engine::Log::Info("选择士兵ID:", id);
}

}  // namespace toyfront
