/*
 * Connects the battle to its HUD panel through the BattleLinks::hud slot. Awake fills the slot
 * with a forwarding object, Start opens the panel and schedules the battle notice to the host
 * shell, and OnDestroy empties the slot again. The forwarder has no fields and looks the panel up
 * anew on each call, so it holds no pointer that could outlive the panel.
 */
#include "game/panels/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/battle/BattleLinks.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/GamePanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

namespace {

// The battle's calls, each to the HUD the registry holds (created hidden when none is live).
class GamePanelLink final : public BattleLinks::Hud {
public:
    void ShowSelectSoldier() override {
        if (GamePanel* p = Panel()) p->ShowSelectSoldier();
    }
    void HideSelectSoldier() override {
        if (GamePanel* p = Panel()) p->HideSelectSoldier();
    }
    void UpdateInfo() override {
        if (GamePanel* p = Panel()) p->UpdateInfo();
    }
    void SetHealthSliderValue(float healthTeam0, float healthTeam1) override {
        if (GamePanel* p = Panel()) p->SetHealthSliderValue(healthTeam0, healthTeam1);
    }
    int selectedElementId() const override {
        GamePanel* p = Panel();
        // Without a panel the reads fall back to fixed values: -1 here, 0 for the cost and false
        // for the money check.
        return p ? p->selectedElementId : -1;
    }
    void setSelectedElementId(int value) override {
        if (GamePanel* p = Panel()) p->selectedElementId = value;
    }
    int cost() const override {
        GamePanel* p = Panel();
        return p ? p->cost : 0;
    }
    void setCost(int value) override {
        if (GamePanel* p = Panel()) p->cost = value;
    }
    bool CheckIsHaveMoneyToSeletItem() const override {
        GamePanel* p = Panel();
        return p && p->CheckIsHaveMoneyToSeletItem();
    }
    void ShowRefusal(Refusal why, const engine::Vector2& screenPoint) override {
        if (GamePanel* p = Panel()) p->ShowRefusal(why, screenPoint);
    }

private:
    static GamePanel* Panel() { return UIManager::Instance().GetPanel<GamePanel>(); }
};

GamePanelLink& Link() {
    static GamePanelLink link;
    return link;
}

bool HasTemplate() {
    return engine::Resources::Has<engine::Template>("UI/" + UIManager::PanelKey<GamePanel>());
}

}  // namespace

void GameScene::Awake() {
    // Returning here leaves _linked false, which later keeps OnDestroy from clearing a slot this
    // component did not fill.
    if (BattleLinks::hud || !HasTemplate()) return;
    BattleLinks::hud = &Link();
    _linked = true;
}

void GameScene::Start() {
    if (!HasTemplate()) {
        engine::Log::Debug("GameScene: no template UI/GamePanel in this run; the battle has no HUD");
    } else {
        UIManager::Instance().ShowPanel<GamePanel>();
    }
    // Scheduled with or without a HUD, since it stands outside the branch.
    Invoke([] { ClientIdeSystem::Control(kOperateRequest, kBattleOperateCode); }, kOperateDelay);
}

void GameScene::OnDestroy() {
    // Every GameScene shares the one Link(), so its address alone cannot tell which scene filled
    // the slot; _linked does. The address test in turn spares a link that someone else has put
    // there since.
    if (_linked && BattleLinks::hud == &Link()) BattleLinks::hud = nullptr;
    _linked = false;
}

}  // namespace toyfront
