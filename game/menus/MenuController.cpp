/*
 * Drives the menu scene from button calls: the Show methods each ask for an advert and then switch
 * through ShowMenu, and the Load methods store the game type and target scene in the profile
 * before leaving. Coins live in the profile, and UpdateMoneyTexts copies them to the labels after
 * a change made here. The sandbox unlock lives in the settings store, so it outlasts the scene.
 * Video callbacks can arrive after this object is gone and therefore hold a Ref to it.
 */
#include "game/menus/MenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/achievements/GUIAchievementsMenu.h"
#include "game/battle/AudioManager.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/menus/UpgradesMenu.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

MenuController* MenuController::instance = nullptr;

void MenuController::Awake() {
    instance = this;
}

void MenuController::OnDestroy() {
    // A newer controller may have taken the slot already; it must not be cleared by the older
    // one's end.
    if (instance == this) instance = nullptr;
}

void MenuController::Start() {
    if (AudioManager::instance) AudioManager::instance->PlayMenuBackgroundSound();
    if (achievementMenu) achievementMenu->Init();
    UpdateMoneyTexts();
    // Only a stored 1 counts as unlocked. Any other value shows the button and is written back as
    // 0, so the key exists from then on.
    if (engine::Settings::GetInt(kUnlockKey) == 1) {
        if (engine::Button* b = unLockBtn.get()) b->gameObject()->SetActive(false);
    } else {
        if (engine::Button* b = unLockBtn.get()) b->gameObject()->SetActive(true);
        engine::Settings::SetInt(kUnlockKey, 0);
        engine::Settings::Save();
    }
}

void MenuController::ShowMenu(int id) {
    // A bad id returns before anything is hidden, so the current menu stays on screen.
    if (id < 0 || id >= static_cast<int>(menus.size())) return;
    for (auto& m : menus)
        if (engine::GameObject* go = m.get()) go->SetActive(false);
    if (engine::GameObject* go = menus[static_cast<std::size_t>(id)].get()) go->SetActive(true);
}

// Returns the first menu whose own active flag is set, whatever the state of its parents.
int MenuController::shownMenu() const {
    for (std::size_t i = 0; i < menus.size(); ++i)
        if (engine::GameObject* go = menus[i].get(); go && go->activeSelf()) return static_cast<int>(i);
    return -1;
}

void MenuController::ShowChooseSideMenu() {
    AdShow::AdLevelChoose();
    ShowMenu(kChooseSide);
}
void MenuController::ShowChooseEnemyORUpgradeMenu() {
    AdShow::AdLevelChoose();
    ShowMenu(kChooseEnemyOrUpgrade);
}
void MenuController::ShowBattleMapMenu() {
    AdShow::AdLevelChoose();
    ShowMenu(kBattleMap);
}
void MenuController::ShowUpgradesMenu() {
    AdShow::AdLevelChoose();
    ShowMenu(kUpgrades);
}
void MenuController::ShowSelectLevelMenu() {
    AdShow::AdLevelChoose();
    ShowMenu(kSelectLevel);
}
void MenuController::ShowMainMenu() {
    AdShow::AdHome();
    ShowMenu(kMainMenu);
}
void MenuController::ShowAchievementsMenu() {
    AdShow::AdCom();
    ShowMenu(kAchievements);
}
void MenuController::ShowProfileMenu() {
    AdShow::AdCom();
    ShowMenu(kProfile);
}

void MenuController::UpdateMoneyTexts() {
    PlayerData* pd = PlayerData::instance;
    // Without a profile the labels show 0.
    const std::string coins = std::to_string(pd ? pd->gold() : 0);
    for (auto& t : moneyTexts)
        if (engine::Text* text = t.get()) text->setText(coins);
    // A visible upgrades menu is refreshed together with the labels; a hidden one is skipped.
    if (upgradesMenu && upgradesMenu->isActiveAndEnabled()) upgradesMenu->UpdateInfo();
}

void MenuController::GetEarnedMoney() {
    engine::GameObject* spin = rewardSpinGO.get();
    // While the reward spin is on screen no coins are added here and only the labels are
    // refreshed.
    if (!(spin && spin->activeInHierarchy()))
        if (PlayerData* pd = PlayerData::instance) pd->AddMoney(kEarnedCoins);
    UpdateMoneyTexts();
}

void MenuController::SetActiveEarnButtonGO(bool value) {
    for (auto& b : earnButtonGOs)
        if (engine::GameObject* go = b.get()) go->SetActive(value);
}

void MenuController::OnEarnButtonClick() {
    engine::Ref<MenuController> self(this);
    ClientIdeSystem::Control("ADShowVideo", "getmoney", true, [self](bool watched) {
        if (!watched) {
            AdShow::AdAlert("获得金币失败!", "Failed to obtain coins!");
            return;
        }
        // The coins go to the profile even if the menu scene was left during the video; the
        // controller is needed only to redraw the labels.
        if (PlayerData* pd = PlayerData::instance) pd->AddMoney(kVideoCoins);
        if (MenuController* mc = self.get()) mc->UpdateMoneyTexts();
        AdShow::AdAlert("获得 800 金币!", "Get 800 gold!");
    });
}

void MenuController::UnLockSandBox() {
    engine::Ref<MenuController> self(this);
    ClientIdeSystem::Control("ADShowVideo", "unlock", true, [self](bool watched) {
        if (!watched) {
            AdShow::AdAlert("解锁新模式失败!", "Unlocking new mode failed!");
            return;
        }
        // Hiding the button needs a living controller, but the flag below is stored either way, so
        // the next Start hides the button in any case.
        if (MenuController* mc = self.get())
            if (engine::Button* b = mc->unLockBtn.get()) b->gameObject()->SetActive(false);
        engine::Settings::SetInt(kUnlockKey, 1);
        engine::Settings::Save();
        AdShow::AdAlert("成功解锁沙盒", "Successfully unlocked SandBox");
    });
}

bool MenuController::IsSandBoxUnlocked() {
    return engine::Settings::GetInt(kUnlockKey) == 1;
}

void MenuController::LoadScene(const std::string& name) {
    // Time scale outlasts a scene change, so it is reset here in case the game was slowed or
    // paused.
    engine::Time::setTimeScale(1.f);
    // Stored before the switch, since the loading scene takes its target from the profile.
    if (PlayerData* pd = PlayerData::instance) pd->loadSceneName = name;
    engine::SceneManager::LoadScene(kLoadingSceneName);
}

void MenuController::LoadGameScene() {
    // The type has to be in the profile before the battle scene starts, because the battle's menu
    // controller reads it in its own Start.
    SetGameType(GameType::Deafult);
    LoadScene(kGameSceneName);
}

void MenuController::LoadSandBox() {
    // The entry stays shut until the video unlocked it, whatever button reaches here.
    if (!IsSandBoxUnlocked()) return;
    SetGameType(GameType::Sandbox);
    LoadScene(kGameSceneName);
}

void MenuController::SetGameType(GameType type) {
    if (PlayerData* pd = PlayerData::instance) pd->gameType = type;
}

// With no profile the answer is the campaign type.
GameType MenuController::GetGameType() const {
    return PlayerData::instance ? PlayerData::instance->gameType : GameType::Deafult;
}

}  // namespace toyfront
