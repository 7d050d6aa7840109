#pragma once
// A classic battle (scene "game") as the classic menus open it, with the army choice menu found
// through the battle's HUD link. The camera's opening move is not part of these runs: OpenList()
// stands in for it, as the camera director opens the list when it arrives.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/menus/ChooseArmyHud.h"
#include "game/menus/ChooseArmyMenu.h"
#include "game/menus/ChooseArmyUIElement.h"
#include "game/menus/ParamUIElement.h"
#include "game/scenes/BattleRecorder.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront::test {

class ArmyFixture : public ClassicFixture {
public:
    // Loads the classic battle scene for side 0 against side 1, mission 0, with this budget.
    void LoadClassicBattle(GameType mode, int points = 1000, const char* scene = "game") {
        pd->gameType = mode;
        pd->selectedCountry = 0;
        pd->enemyCountry = 1;
        pd->selectedBattleId = 0;
        pd->pointsToBots = points;
        engine::SceneManager::LoadScene(scene);
        rt->RunFrames(2);
        gc = GameController::instance;
        ASSERT_NE(gc, nullptr);
        hud = dynamic_cast<ChooseArmyHud*>(BattleLinks::hud);
        if (std::string(scene) == "game") {
            ASSERT_NE(hud, nullptr) << "a classic battle picks its army in the army choice menu";
            menu = hud->menu.get();
            ASSERT_NE(menu, nullptr);
        }
    }
    void OpenList() {
        BattleLinks::hud->ShowSelectSoldier();
        rt->RunFrames(1);
    }
    ChooseArmyUIElement* Card(int i) const { return menu->elements.at(static_cast<std::size_t>(i)).get(); }
    engine::Color FrameOf(int i) const { return Card(i)->selectImage.get()->color(); }
    bool Pickable(int i) const { return Card(i)->selectButton.get()->interactable(); }
    // Places the picked type at the open team's start point, as a tap on the zone there would.
    void PlacePicked() {
        BotController* bc = gc->botController;
        const TeamInfo& team = bc->teamsInfos[static_cast<std::size_t>(gc->curSandboxPoint)];
        ASSERT_NE(team.startPlace, nullptr);
        const int before = team.botsCount();
        // Through the battle's command queue, as a tap goes, so that it can be taken back.
        BattleRecorder::Place(
            team.startPlace->position() + engine::Vector3(6.f * static_cast<float>(before), 0.f, 0.f),
            BattleLinks::hud->selectedElementId());
        rt->RunFrames(2);
    }
    const VehicleInfo& Vehicle(int i) const {
        return pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].possibleVehicles.at(
            static_cast<std::size_t>(i));
    }

    GameController* gc = nullptr;
    ChooseArmyHud* hud = nullptr;
    ChooseArmyMenu* menu = nullptr;
};

}  // namespace toyfront::test
