#pragma once
// The one controller of the classic menu scene: shows exactly one of its eight menus at a time
// (asking the host shell for an advert with every switch), keeps the coin labels current, offers
// the coin and sandbox-unlock videos, and leaves for a battle through the loading scene.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/profile/GameType.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class GUIAchievementsMenu;
class UpgradesMenu;

class MenuController : public engine::Behaviour {
public:
    static MenuController* instance;

    // Menu indices of `menus`.
    enum MenuId {
        kChooseSide = 0,
        kChooseEnemyOrUpgrade = 1,
        kBattleMap = 2,
        kUpgrades = 3,
        kSelectLevel = 4,
        kMainMenu = 5,
        kAchievements = 6,
        kProfile = 7,
        kMenuCount = 8
    };
    static constexpr const char* kUnlockKey = "unLockSandBoxFlag";
    static constexpr const char* kSceneName = "menu";
    static constexpr const char* kLoadingSceneName = "loading";
    static constexpr const char* kGameSceneName = "game";
    static constexpr int kVideoCoins = 800;
    static constexpr int kEarnedCoins = 100;

    std::vector<engine::Ref<engine::GameObject>> menus;
    UpgradesMenu* upgradesMenu = nullptr;
    GUIAchievementsMenu* achievementMenu = nullptr;
    std::vector<engine::Ref<engine::GameObject>> earnButtonGOs;
    std::vector<engine::Ref<engine::Text>> moneyTexts;
    engine::Ref<engine::GameObject> rewardSpinGO;
    engine::Ref<engine::Button> unLockBtn;
    float checkDelay = 0.5f;  // seconds
    engine::CoroutineHandle checkLoop;

    void ShowMenu(int id);
    void ShowChooseSideMenu();
    void ShowChooseEnemyORUpgradeMenu();
    void ShowBattleMapMenu();
    void ShowUpgradesMenu();
    void ShowSelectLevelMenu();
    void ShowMainMenu();
    void ShowAchievementsMenu();
    void ShowProfileMenu();
    // The menu shown now, or -1.
    int shownMenu() const;

    void UpdateMoneyTexts();
    void GetEarnedMoney();
    void SetActiveEarnButtonGO(bool value);
    void OnEarnButtonClick();
    void UnLockSandBox();
    static bool IsSandBoxUnlocked();

    void LoadScene(const std::string& name);
    void LoadGameScene();
    void LoadSandBox();
    void SetGameType(GameType type);
    GameType GetGameType() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace toyfront
