#include "game/scenes/BattleScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/achievements/AchievementController.h"
#include "game/achievements/PoppupController.h"
#include "game/battle/BotController.h"
#include "game/battle/DayTimeState.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/battle/PlacementDevControls.h"
#include "game/battle/SpawnSelectedBot.h"
#include "game/battle/WorldTouchInput.h"
#include "game/cameras/BattleCameraRig.h"
#include "game/menus/BattleMenus.h"
#include "game/menus/GameMenuController.h"
#include "game/panels/GameScene.h"
#include "game/scenes/BattleRecorder.h"
#include "game/scenes/BattleScenery.h"
#include "game/scenes/BattleScreen.h"
#include "game/scenes/ChooseArmyLayout.h"
#include "game/scenes/PortraitAtlas.h"
#include "game/scenes/PortraitStudio.h"
#include "game/scenes/TestLocation.h"

namespace toyfront {

using engine::GameObject;
using engine::Vector3;

BattleScene::Options& BattleScene::options() {
    static Options o;
    return o;
}

std::vector<int> BattleScene::BattleFieldCounts() {
    return BattleScenery::BattleFieldCounts();
}

void BattleScene::Register() {
    engine::SceneManager::RegisterScene(kName, kBuildIndex, &BattleScene::Build);
    engine::SceneManager::RegisterScene(kClassicName, kClassicBuildIndex, &BattleScene::Build);
}

void BattleScene::Build() {
    // The battle's own random stream and command record begin with its scene.
    BattleRecorder::Current().BeginBattle(options().seed);
    // The cards' portraits are photographed once, the first time a battle is drawn.
    if (options().playable && !PortraitAtlas::built())
        GameObject::Create("PortraitStudio")->AddComponent<PortraitStudio>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->setTag("MainCamera");
    camera->transform()->setPosition(Vector3(0.f, 40.f, -100.f));
    camera->transform()->LookAt(Vector3(0.f, 0.f, -25.f));
    if (options().playable)
        BattleCameraRig::Build(camera, BattleScenery::PanRectangles(), BattleScenery::CameraAngles());

    // Locations first: the active one builds its navigation mesh as it wakes, before the
    // controller spawns the computer army onto it.
    Location* test = !options().playable && options().location ? options().location() : TestLocation::Build();

    // The start-up component before the controller: it links the battle HUD, which the controller
    // already calls while it wakes.
    auto* gameScene = GameObject::Create("GameScene")->AddComponent<GameScene>();
    // The battle menus, where the run has the panel layer they open: the battle hands them its
    // result, and the camera joystick is theirs.
    // A classic battle picks its army in the army choice menu, which stands in for the HUD's
    // unit strip.
    if (BattleMenus::Available()) {
        GameMenuController* menus = BattleMenus::Build(gameScene);
        if (engine::SceneManager::GetActiveScene().name == kClassicName)
            ChooseArmyLayout::Build(menus->transform(), menus);
    }

    GameObject* bullets = GameObject::Create("Bullets");

    GameObject* controller = GameObject::Create("GameController");
    auto* locations = controller->AddComponent<LocationController>();
    BattleScenery::Build(locations, test, options().playable);
    auto* spawner = controller->AddComponent<BotController>();
    spawner->isNeedRandomBots = options().isNeedRandomBots;
    auto* gc = controller->AddComponent<GameController>();
    gc->botController = spawner;
    gc->locationController = locations;
    gc->bulletsParent = bullets->transform();

    // Taps reach the spawn zones and the units; the developer keys pick, and start the battle.
    SpawnSelectedBot::AddToZones(locations->locations);
    GameObject* placement = GameObject::Create("Placement");
    placement->AddComponent<WorldTouchInput>();
    placement->AddComponent<PlacementDevControls>();

    // The achievements count the battle's events; a completion shows on the run's pop-up.
    GameObject::Create("AchievementController")->AddComponent<AchievementController>();
    PoppupController::Ensure();

    if (options().playable) {
        auto* screen = GameObject::Create("BattleScreen")->AddComponent<BattleScreen>();
        screen->autoStart = options().autoStart;
    }
}

}  // namespace toyfront
