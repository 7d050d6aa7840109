/*
 * Stands between the battle and the army choice menu by taking over the shared BattleLinks::hud
 * slot. Calls about the list, the pick and the points go to the menu, while health and refusals go
 * on to the link that held the slot before. Awake saves that link together with its owner, and
 * OnDestroy puts it back. Each call tolerates a menu that is gone and then does nothing or returns
 * a neutral value.
 */
#include "game/menus/ChooseArmyHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/ChooseArmyMenu.h"
#include "game/panels/GamePanel.h"
#include "game/panels/GameScene.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

namespace {

// Null when the panel is not in the dictionary or the entry is of another type.
GamePanel* LivePanel() {
    auto& panels = UIManager::Instance().panelDic;
    auto it = panels.find(UIManager::PanelKey<GamePanel>());
    if (it == panels.end()) return nullptr;
    return dynamic_cast<GamePanel*>(it->second.get());
}

void Hide(engine::Component* c) {
    if (c) c->gameObject()->SetActive(false);
}

}  // namespace

void ChooseArmyHud::Awake() {
    // The scene's start-up component links the panel HUD while it wakes, before the battle menus
    // are built: that link keeps the health bar and the refusal note.
    GameScene* scene = engine::Object::FindObjectOfType<GameScene>();
    // If no scene has linked its HUD, _previous stays null and the forwarding methods do nothing.
    if (scene && scene->linksHud()) {
        _previous = BattleLinks::hud;
        _previousOwner = engine::Ref<GameScene>(scene);
    }
    BattleLinks::hud = this;
}

void ChooseArmyHud::Start() {
    HidePanelPlacement();
}

void ChooseArmyHud::LateUpdate() {
    HidePanelPlacement();
}

void ChooseArmyHud::OnDestroy() {
    // Another link may have taken the slot since; that one must not be overwritten.
    if (BattleLinks::hud != this) return;
    GameScene* owner = _previousOwner.get();
    BattleLinks::hud = owner && owner->linksHud() ? _previous : nullptr;
}

void ChooseArmyHud::HidePanelPlacement() {
    GamePanel* p = LivePanel();
    if (!p) return;
    // The parent is hidden rather than the text, so whatever frames the number goes with it.
    if (engine::Text* t = p->pointsCount.get()) Hide(t->transform()->parent());
    if (engine::Text* t = p->countryNameText.get()) Hide(t->transform()->parent());
    if (engine::GameObject* view = p->selectSoldierView.get()) view->SetActive(false);
    Hide(p->startBattleBtn.get());
    Hide(p->prevBtn.get());
    Hide(p->nextBtn.get());
}

void ChooseArmyHud::ShowSelectSoldier() {
    if (GameScene* scene = engine::Object::FindObjectOfType<GameScene>())
        if (engine::GameObject* joy = scene->joy.get()) joy->SetActive(true);
    engine::Log::Info("显示列表");
    if (ChooseArmyMenu* m = menu.get()) m->gameObject()->SetActive(true);
}

void ChooseArmyHud::HideSelectSoldier() {
    engine::Log::Info("隐藏列表");
    ChooseArmyMenu* m = menu.get();
    if (!m) return;
    m->gameObject()->SetActive(false);
    PlayerData* pd = PlayerData::instance;
    // The budget is refilled before UpdateInfo, so prices are judged against the full points and
    // not what the last side had left.
    m->pointsCount = pd ? pd->pointsToBots : 0;
    m->UpdateInfo();
    // Must follow UpdateInfo, which shows this button again if the placing team already holds
    // ground units.
    if (engine::Button* start = m->StartBattleButton.get()) start->gameObject()->SetActive(false);
}

void ChooseArmyHud::UpdateInfo() {
    if (ChooseArmyMenu* m = menu.get()) m->UpdateInfo();
}

void ChooseArmyHud::SetHealthSliderValue(float healthTeam0, float healthTeam1) {
    // _previous is a plain pointer, so its owner is checked before each use.
    if (_previous && _previousOwner.get()) _previous->SetHealthSliderValue(healthTeam0, healthTeam1);
}

int ChooseArmyHud::selectedElementId() const {
    const ChooseArmyMenu* m = menu.get();
    return m ? m->selectedElementId : -1;
}

void ChooseArmyHud::setSelectedElementId(int value) {
    if (ChooseArmyMenu* m = menu.get()) m->SelectElement(value);
}

// Despite the name, this is the points left to spend, not the price of the pick.
int ChooseArmyHud::cost() const {
    const ChooseArmyMenu* m = menu.get();
    return m ? m->pointsCount : 0;
}

void ChooseArmyHud::setCost(int value) {
    // Changes the number only; the labels and greyed types follow at the next UpdateInfo.
    if (ChooseArmyMenu* m = menu.get()) m->pointsCount = value;
}

bool ChooseArmyHud::CheckIsHaveMoneyToSeletItem() const {
    const ChooseArmyMenu* m = menu.get();
    return m && m->CheckIsHaveMoneyToSeletItem();
}

void ChooseArmyHud::ShowRefusal(Refusal why, const engine::Vector2& screenPoint) {
    if (_previous && _previousOwner.get()) _previous->ShowRefusal(why, screenPoint);
}

}  // namespace toyfront
