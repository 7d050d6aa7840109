// A benchmark may fight on a location of its own (BattleScene::Options::location): the battle is
// fought there, and the next battle is back on the test location.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/battle/Location.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/LocationKit.h"
#include "tests/support/SimulatedBattleTest.h"

using namespace toyfront;
using engine::Vector3;

namespace {

int g_built = 0;

// A bare floor 60 x 60 with the two teams 20 apart.
Location* SmallFloor() {
    ++g_built;
    engine::GameObject* root = engine::GameObject::Create("Location0");
    LocationKit::Ground(root->transform(), "Ground", 60.f, 60.f, engine::Color::gray());
    LocationKit::FieldLayout layout;
    layout.startZ = 10.f;
    layout.sideOffset = 0.f;
    layout.sandboxHalfWidth = 25.f;
    BattleField* field = LocationKit::Field(root->transform(), "BattleField0", layout);
    return LocationKit::Finish(root, {field});
}

class OwnLocationTest : public test::SimulatedBattleTest {};

}  // namespace

TEST_F(OwnLocationTest, TheBattleIsFoughtOnTheToolsLocationAndTheNextOnTheTestLocation) {
    SimulationSettings s;
    s.mode = GameType::Sandbox;
    s.seed = 3;
    s.maxSeconds = 120.0;
    // Two soldiers a side, 20 m apart on the small floor.
    s.army = std::vector<PlacedUnit>{{.team = 0, .unit = 0, .position = Vector3(-2, 0, -10)},
                                     {.team = 0, .unit = 0, .position = Vector3(2, 0, -10)},
                                     {.team = 1, .unit = 0, .position = Vector3(-2, 0, 10)},
                                     {.team = 1, .unit = 0, .position = Vector3(2, 0, 10)}};
    g_built = 0;
    BattleScene::options().location = &SmallFloor;
    const SimulationResult own = Fight(s);
    EXPECT_EQ(g_built, 1) << "the battle scene built the tool's location";
    EXPECT_EQ(BattleScene::options().location, nullptr) << "and the simulator gave the option back";
    EXPECT_EQ(own.units, 4);
    EXPECT_TRUE(own.winner.has_value()) << "the soldiers found each other on it and fought it out";

    const SimulationResult next = Fight(s);
    EXPECT_EQ(g_built, 1) << "the next battle is on the test location";
    EXPECT_EQ(next.units, 4);
}
