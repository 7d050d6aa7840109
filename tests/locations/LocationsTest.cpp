// The battle scene's locations: the choice of location and time of day, the landscapes and
// battlefields they are built from, the breakable props and the burnt look of a wreck.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/ChangeMaterial.h"
#include "game/battle/DestroyParticles.h"
#include "game/battle/DestroyableObject.h"
#include "game/battle/GameController.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/Location.h"
#include "game/battle/LocationController.h"
#include "game/battle/ProjectileWithObjectPooling.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleScenery.h"
#include "game/scenes/BattleScreen.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/UnitLookRenderer.h"
#include "game/scenes/UnitTemplates.h"
#include "tests/support/BattleSession.h"

using namespace toyfront;
using engine::GameObject;
using engine::Vector3;

namespace {

// Gives each test its own settings store, random seed and runtime, over content that is loaded
// once for the whole suite. Tests of single parts use BareController, and tests of the real scene
// use LoadPlayable. Pointers to game objects are valid only until the runtime is reset.
class LocationsTest : public ::testing::Test, protected test::BattleSession {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }

    // The fixed seed makes the random draws repeat from run to run, so the tests that count
    // outcomes give the same result each time. The store is put in place before the runtime
    // starts.
    void SetUp() override {
        UseStore();
        engine::Random::InitState(11);
        runtime = std::make_unique<engine::Runtime>();
    }
    // The runtime goes first, while the store is still there for anything that runs as its objects
    // are destroyed. The scene options are shared by the whole process, so they are put back to
    // their defaults or the next test would inherit a playable scene.
    void TearDown() override {
        runtime.reset();
        ReleaseStore();
        BattleScene::options() = BattleScene::Options{};
    }

    // A controller over n bare locations with one battlefield each.
    LocationController* BareController(int n) {
        // A location's id is its index in the list, so Location0 is the test location. The objects
        // belong to the runtime, and the caller does not delete them.
        auto* c = GameObject::Create("Controller")->AddComponent<LocationController>();
        for (int i = 0; i < n; ++i) {
            GameObject* root = GameObject::Create("Location" + std::to_string(i));
            auto* loc = root->AddComponent<Location>();
            loc->battleFields = {root->AddComponent<BattleField>()};
            c->locations.push_back(loc);
        }
        return c;
    }

    // The battle scene as the game plays it, on a campaign mission.
    GameController* LoadPlayable(int mission, bool draw = false) {
        // The options and the unit renderer are set before Load, because the scene and its units
        // are built during it. The result is the controller that Load leaves in gc; callers check
        // it for null before using it.
        BattleScene::options().playable = true;
        if (draw) UnitLookRenderer::Enable();
        Install(*runtime);
        Load({.mode = GameType::Deafult, .side = 0, .enemy = 1, .mission = mission});
        return gc;
    }

    // Held by pointer so that TearDown can end the runtime before the store is released, and so
    // that a test can call TearDown and SetUp itself to start afresh for each of its cases.
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(LocationsTest, ARandomLocationIsNeverTheTestLocationUnlessItIsAskedFor) {
    struct Case {
        bool testFlag;
        const char* why;
    } cases[] = {{false, "location 0 is never drawn"}, {true, "the test flag always takes location 0"}};
    for (const Case& c : cases) {
        LocationController* lc = BareController(3);
        lc->isNeedTestLocation = c.testFlag;
        // Collects the distinct ids over 200 draws. With three locations the set must end as {1,
        // 2} without the flag and {0} with it, so the test also fails if a themed location is
        // never reached.
        std::set<int> drawn;
        for (int i = 0; i < 200; ++i) {
            lc->SetRandomLocation();
            drawn.insert(lc->selectedLocationId);
            // Checked after every draw, because the location shown by the previous draw has to be
            // hidden again when the choice changes.
            for (std::size_t l = 0; l < lc->locations.size(); ++l)
                ASSERT_EQ(lc->locations[l]->gameObject()->activeSelf(),
                          static_cast<int>(l) == lc->selectedLocationId)
                    << "exactly the chosen location is shown";
        }
        EXPECT_EQ(drawn, (c.testFlag ? std::set<int>{0} : std::set<int>{1, 2})) << c.why;
    }
}

TEST_F(LocationsTest, FogComesWhenTheDrawIsAtMostTheChance) {
    struct Case {
        // The rule is r <= chance. The boundary row uses the same float literal for both values,
        // so they are exactly equal and rounding plays no part.
        float r, chance;
        bool fog;
        const char* why;
    } cases[] = {
        {0.f, 0.f, true, "a chance of 0 still fogs when the draw is exactly 0"},
        {0.0001f, 0.f, false, "and not above it"},
        {1.f, 1.f, true, "a chance of 1 always fogs"},
        {0.3f, 0.3f, true, "the boundary is included"},
        {0.31f, 0.3f, false, "above the chance"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocationController::IsFoggy(c.r, c.chance), c.fog) << c.why;

    // Over many battles: never with 0, always with 1, and about as often as the chance between.
    for (float chance : {0.f, 0.3f, 1.f}) {
        int foggy = 0;
        for (int i = 0; i < 500; ++i) {
            // The fog setting is global and choosing a time of day never clears it, so without
            // this reset one foggy draw would make all later ones look foggy.
            engine::RenderSettings::setFog(false);
            LocationController* lc = BareController(1);
            // With a single entry the random choice of time is settled, and the fog draw is the
            // only thing left to chance.
            lc->dayTimeStates = {DayTimeState{}};
            lc->dayTimeStates[0].fogChance = chance;
            lc->SetRandomDayTimeState();
            EXPECT_EQ(engine::RenderSettings::fog(), lc->fogOn);
            foggy += lc->fogOn;
            // No frame runs in this loop, so the controller is removed at once instead of waiting
            // for the end of one.
            engine::Object::DestroyImmediate(lc->gameObject());
        }
        // For a chance of 0.3 the tolerance accepts about 120 to 180 foggy draws out of 500. The
        // standard deviation there is about 0.02, so 0.06 is roughly three of them.
        EXPECT_NEAR(foggy / 500.0, chance, 0.06) << "fog chance " << chance;
    }
}

TEST_F(LocationsTest, ATimeOfDaySetsTheSunTheAmbientLightAndTheSkyAndNeverClearsTheFog) {
    LocationController* lc = BareController(2);
    GameObject* sun = GameObject::Create("Sun");
    // The starting angles differ from the state's rotation in x and have a y of their own, so the
    // checks below can tell a change of x alone from a replaced rotation.
    sun->transform()->setEulerAngles(Vector3(10.f, -35.f, 0.f));
    lc->directionslLightTransform = sun->transform();
    lc->directionalLight = sun->AddComponent<engine::Light>();
    DayTimeState night;
    night.ambientColor = engine::Color(0.2f, 0.25f, 0.4f, 1.f);
    night.lightColor = engine::Color(0.6f, 0.7f, 1.f, 1.f);
    night.intensity = 0.5f;
    night.lightRotation = 60.f;
    // This state asks for no fog, while fog is switched on by hand before it is applied. Fog that
    // is still on afterwards shows that the state did not clear it.
    night.fogChance = 0.f;
    night.skybox =
        engine::Material::CreateSky(engine::Color::black(), engine::Color::gray(), engine::Color::black());
    lc->dayTimeStates = {night};
    engine::RenderSettings::setFog(true);  // as a scene might start
    lc->SetRandomDayTimeState();
    EXPECT_FLOAT_EQ(lc->directionalLight->intensity(), 0.5f);
    EXPECT_EQ(lc->directionalLight->color(), night.lightColor);
    EXPECT_NEAR(sun->transform()->eulerAngles().x, 60.f, 1e-3f);
    // Angles are read back in the range 0 to 360, so the -35 set above appears as 325.
    EXPECT_NEAR(sun->transform()->eulerAngles().y, 325.f, 1e-3f) << "y kept";
    EXPECT_EQ(engine::RenderSettings::ambientLight(), night.ambientColor);
    EXPECT_EQ(engine::RenderSettings::skybox(), night.skybox);
    EXPECT_TRUE(engine::RenderSettings::fog()) << "only ever turned on";

    const auto times = BattleScenery::DayTimes();
    // Ends the test on a shorter list, because entry 3 is read by index below. The order of the
    // list therefore matters: the foggy dawn has to stay fourth.
    ASSERT_GE(times.size(), 4u) << "day, evening, night and a foggy dawn";
    for (const DayTimeState& t : times) {
        EXPECT_NE(t.skybox, nullptr);
        EXPECT_GE(t.fogChance, 0.f);
        EXPECT_LE(t.fogChance, 1.f);
    }
    EXPECT_GT(times[3].fogChance, 0.5f) << "the dawn is the foggy one";
}

TEST_F(LocationsTest, EveryCampaignMissionIsFoughtOnAThemedLocationOfTheScene) {
    // The index is the location id and the value its number of battlefields. The four entries are
    // the test location and the three themed ones.
    const std::vector<int> counts = BattleScene::BattleFieldCounts();
    ASSERT_EQ(counts.size(), 4u);
    std::set<int> used;
    for (const SideContent& side : GameSetup::content().sides)
        for (const LevelInfo& level : side.missions) {
            EXPECT_GE(level.selectedLocationId, 1) << "no mission on the test location";
            // An ASSERT and not an EXPECT, because the id is used as an index in the next check.
            // Battlefield ids count from zero, so a location with two of them accepts 0 and 1.
            ASSERT_LT(level.selectedLocationId, static_cast<int>(counts.size()));
            EXPECT_LT(level.selectedBattleFieldId,
                      counts[static_cast<std::size_t>(level.selectedLocationId)]);
            // Gathers the locations in use. The final comparison then proves that each themed
            // location has at least one mission, besides ruling out the test location.
            used.insert(level.selectedLocationId);
        }
    EXPECT_EQ(used, (std::set<int>{1, 2, 3}));
}

// Every battlefield of every location, activated as a battle would: the layers its scenery is on,
// the markers a battle reads, and a walkable way between the two start points.
TEST_F(LocationsTest, EveryBattlefieldIsCompleteAndItsStartPointsAreJoinedByTheNavigationMesh) {
    GameController* gc = LoadPlayable(0);
    ASSERT_NE(gc, nullptr);
    LocationController* lc = gc->locationController;
    ASSERT_EQ(lc->locations.size(), 4u);
    EXPECT_EQ(lc->selectedLocationId, BattleScenery::kSnowRidge) << "mission 0";
    const int terrain = engine::LayerMask::NameToLayer("Terrain"),
              water = engine::LayerMask::NameToLayer("Water"),
              raycast = engine::LayerMask::NameToLayer("RaycastObjects"),
              obstacle = engine::LayerMask::NameToLayer("Obstacle");
    // Starts at 1, so the test location is not held to these demands.
    for (int l = 1; l < 4; ++l) {
        Location* loc = lc->locations[static_cast<std::size_t>(l)];
        ASSERT_GE(loc->battleFields.size(), 2u) << "location " << l;
        std::set<int> layers;
        // The argument true includes inactive objects. It is needed here because most of the
        // locations are still hidden at this point, and their colliders would otherwise be missed.
        for (engine::Collider* c : loc->GetComponentsInChildren<engine::Collider>(true))
            layers.insert(c->gameObject()->layer());
        for (int layer : {terrain, water, raycast, obstacle})
            EXPECT_TRUE(layers.count(layer)) << "location " << l << " layer " << layer;
        EXPECT_GE(loc->GetComponentsInChildren<DestroyableObject>(true).size(), 2u) << "breakable props";
        // Trees are found by object name, so renaming them in the scenery would bring this count
        // to zero.
        int trees = 0;
        for (engine::Transform* t : loc->GetComponentsInChildren<engine::Transform>(true))
            trees += t->gameObject()->name() == "Tree";
        EXPECT_GE(trees, 1) << "location " << l;

        for (std::size_t f = 0; f < loc->battleFields.size(); ++f) {
            // Switches the scene to this location and battlefield. The start points and the
            // navigation mesh are examined only after this call, so that they are those of the
            // active battlefield.
            lc->SetLocationById(l, static_cast<int>(f));
            EXPECT_TRUE(loc->gameObject()->activeSelf());
            for (int other = 0; other < 4; ++other) {
                if (other != l) {
                    EXPECT_FALSE(lc->locations[static_cast<std::size_t>(other)]->gameObject()->activeSelf());
                }
            }
            BattleField* field = lc->currentBattleField();
            ASSERT_EQ(field, loc->battleFields[f]);
            // The sizes and pointers are asserted because the lines below index and dereference
            // them.
            ASSERT_EQ(field->startPoints.size(), 2u);
            ASSERT_NE(field->startCameraPositionTransform, nullptr);
            ASSERT_NE(field->objectToLookCameraTransform, nullptr);
            ASSERT_NE(field->spawnZoneGO, nullptr);
            ASSERT_EQ(field->sandboxSpawnZoneGOs.size(), 2u);
            // The forward vector has length one, so a z above 0.9 means facing within about 26
            // degrees of the positive z axis. Team 1 must face the opposite way by the same
            // margin.
            EXPECT_GT(field->startPoints[0]->forward().z, 0.9f) << "team 0 faces team 1";
            EXPECT_LT(field->startPoints[1]->forward().z, -0.9f);
            // The campaign zone holds team 0's start point.
            auto* zone = field->spawnZoneGO->GetComponent<engine::BoxCollider>();
            // The start point is brought into the zone's own space, where the collider's centre
            // and size are given, so the zone's placement in the world does not matter. Only depth
            // is compared: with a size of 10 in z, the point may lie less than 5 from the centre.
            const Vector3 local =
                field->spawnZoneGO->transform()->InverseTransformPoint(field->startPoints[0]->position());
            EXPECT_LT(std::abs(local.z - zone->center().z), zone->size().z * 0.5f) << l << "/" << f;

            // Start points need not lie exactly on the mesh. Each is moved to a mesh point at most
            // two units away, and the path is then calculated between those two points.
            engine::NavMeshHit a, b;
            ASSERT_TRUE(engine::NavMesh::SamplePosition(field->startPoints[0]->position(), &a, 2.f))
                << l << "/" << f;
            ASSERT_TRUE(engine::NavMesh::SamplePosition(field->startPoints[1]->position(), &b, 2.f))
                << l << "/" << f;
            engine::NavMeshPath path;
            ASSERT_TRUE(
                engine::NavMesh::CalculatePath(a.position, b.position, engine::NavMesh::kAllAreas, &path));
            // The status is checked besides the return value, because a path that stops short of
            // its goal would not join the two start points.
            EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete) << l << "/" << f;
        }
    }
}

TEST_F(LocationsTest, ABreakablePropBurstsIntoAPooledParticleObjectOrBreaksWithoutOneWhenThePoolIsUsedUp) {
    GameController* gc = LoadPlayable(0);
    ASSERT_NE(gc, nullptr);
    GunWithObjectPooling* pool = gc->locationController->destroyParticlesPool;
    ASSERT_NE(pool, nullptr);
    // One frame is run before the pool is read, so that start-up work waiting for the first frame
    // is done.
    runtime->RunFrames(1);
    const std::size_t poolSize = pool->instances.size();
    ASSERT_GT(poolSize, 0u);
    std::vector<DestroyableObject*> props = engine::Object::FindObjectsOfType<DestroyableObject>();
    // The loop below breaks one prop more than the pool has bursts, so props[poolSize] must exist.
    ASSERT_GT(props.size(), poolSize) << "more props than bursts";

    // A unit-sized kinematic body driven onto each prop in turn, faster than the bursts hide.
    GameObject* ram = GameObject::Create("Ram");
    ram->AddComponent<engine::BoxCollider>()->setSize(Vector3(2.f, 2.f, 2.f));
    // Kinematic, so gravity and contacts do not move it and it stays where the test puts it.
    ram->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    // Lists the bursts being shown at the moment; an instance that is not active counts as free.
    auto active = [&] {
        std::vector<GameObject*> out;
        for (auto& inst : pool->instances)
            if (inst && inst->gameObject()->activeSelf()) out.push_back(inst->gameObject());
        return out;
    };
    // Runs to poolSize inclusive. With a pool of five, props 0 to 4 each take a burst and prop 5
    // finds none left. Each pointer in props is read only before its own prop is broken.
    for (std::size_t i = 0; i <= poolSize; ++i) {
        const Vector3 at = props[i]->transform()->position();
        // Both counts are taken just before the ram moves, so each prop is judged by the change
        // that it causes itself.
        const std::size_t propsBefore = engine::Object::FindObjectsOfType<DestroyableObject>().size();
        const std::size_t burstsBefore = active().size();
        ram->transform()->setPosition(at);
        runtime->RunFrames(2);
        EXPECT_EQ(engine::Object::FindObjectsOfType<DestroyableObject>().size(), propsBefore - 1)
            << "prop " << i << " broke";
        const std::vector<GameObject*> bursts = active();
        if (i < poolSize) {
            // This holds only while no earlier burst has hidden itself again. Each prop takes
            // three frames, or 0.05 seconds at 60 frames a second, which keeps the loop short.
            ASSERT_EQ(bursts.size(), burstsBefore + 1) << "prop " << i << " took a burst";
            // Searches all the shown bursts for one at the expected place, so the test does not
            // depend on which instance the pool hands out.
            bool above = false;
            for (GameObject* b : bursts)
                above |= (b->transform()->position() - (at + Vector3(0.f, 1.f, 0.f))).magnitude() < 1e-3f;
            EXPECT_TRUE(above) << "one unit above the prop";
        } else {
            EXPECT_EQ(bursts.size(), poolSize) << "the pool is used up: the prop breaks without particles";
        }
        // Parks the ram far below the field and runs a frame there, so that it leaves the old spot
        // and meets the next prop as a new contact.
        ram->transform()->setPosition(Vector3(0.f, -500.f, 0.f));
        runtime->RunFrames(1);
    }
    EXPECT_EQ(engine::Object::FindObjectsOfType<DestroyableObject>().size(), props.size() - poolSize - 1)
        << "broken for good";
    // The bursts hide themselves after their particles' duration and are free again.
    const float life = pool->instances[0]->GetComponent<DestroyParticles>()->lifeTime;
    EXPECT_GT(life, 0.f);
    // The lifetime is in seconds and the frames run at 60 a second, with five to spare for
    // rounding. A lifetime of 1.5 gives 95 frames.
    runtime->RunFrames(static_cast<int>(life * 60.f) + 5);
    // With the pool used up there was no instance to hand out, so getting one now shows that a
    // burst has gone back to being free.
    EXPECT_NE(pool->GetNextAvailiableInstance(), nullptr);
}

TEST_F(LocationsTest, HeadlessUnitsCarryNoRenderersAndDrawnOnesShareOneMaterialPerPartAndBurnWhenDestroyed) {
    struct Case {
        bool draw;
        const char* why;
    } cases[] = {{false, "a headless battle pays for no rendering"},
                 {true, "a drawn battle has every part's mesh"}};
    for (const Case& c : cases) {
        // Starts a new runtime for each case, since the units must be built again for drawing to
        // make a difference. Pointers from the previous case are invalid from here on.
        TearDown();
        SetUp();
        GameController* gc = LoadPlayable(0, c.draw);
        ASSERT_NE(gc, nullptr);
        const auto& enemies = gc->botController->teamsInfos[1].botsTanks;
        // Two enemies are needed: one is destroyed, and the other shows that the shared material
        // itself was not altered.
        ASSERT_GE(enemies.size(), 2u);
        Bot* first = enemies[0];
        Bot* second = enemies[1];
        const auto renderers = first->GetComponentsInChildren<engine::MeshRenderer>(true);
        if (!c.draw) {
            EXPECT_TRUE(renderers.empty()) << c.why;
            EXPECT_EQ(first->GetComponent<ChangeMaterial>(), nullptr);
            // The remaining checks are about materials, and a headless unit has no renderers to
            // hold any.
            continue;
        }
        ASSERT_FALSE(renderers.empty()) << c.why;
        // The model's parts; the glowing muzzle flash kept under the barrel is an effect.
        auto parts = [](Bot* bot) {
            std::vector<engine::MeshRenderer*> out;
            // Compares the material pointer itself, which works because all the glowing effects
            // use one shared object.
            for (engine::MeshRenderer* r : bot->GetComponentsInChildren<engine::MeshRenderer>(true))
                if (r->sharedMaterial() != UnitLookRenderer::Glow()) out.push_back(r);
            return out;
        };
        ASSERT_GE(parts(first).size(), 3u) << "body, turret, barrel";
        // Equal pointers mean that the parts use the very same material object, not copies with
        // equal colours, and that is what lets them be drawn together.
        for (engine::MeshRenderer* r : parts(first))
            EXPECT_EQ(r->sharedMaterial(), UnitLookRenderer::Plastic()) << "batched";
        // The burnt look goes to the destroyed unit only.
        first->AddArmor(-100000.f);
        // No frame is run after the armour is taken away, so the change of material must happen
        // within that call. It gives each renderer of the unit another material and leaves the
        // shared one as it was.
        for (engine::MeshRenderer* r : parts(first))
            EXPECT_EQ(r->sharedMaterial(), UnitLookRenderer::Burnt());
        for (engine::MeshRenderer* r : parts(second))
            EXPECT_EQ(r->sharedMaterial(), UnitLookRenderer::Plastic());
    }
}

TEST_F(LocationsTest, ARendererWhoseMaterialIsNotListedKeepsItsLookWhenTheUnitBurns) {
    auto intact = engine::Material::Create(engine::Color::red());
    auto burnt = engine::Material::Create(engine::Color::black());
    auto glass = engine::Material::Create(engine::Color::white());
    GameObject* unit = GameObject::Create("Unit");
    // Builds a renderer on a child of the unit, because the change of material has to reach the
    // parts below the object that carries the component.
    auto part = [&](const char* name, std::shared_ptr<engine::Material> m) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(unit->transform(), false);
        go->AddComponent<engine::MeshFilter>();
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->setSharedMaterial(std::move(m));
        return r;
    };
    engine::MeshRenderer* hull = part("hull", intact);
    engine::MeshRenderer* window = part("window", glass);
    auto* change = unit->AddComponent<ChangeMaterial>();
    // The two lists belong together by position: intact at index 0 is exchanged for burnt at index
    // 0. The glass is left out of both on purpose, as the case under test.
    change->startMaterials = {intact};
    change->destroyedMaterials = {burnt};
    // Called by hand once the parts and both lists are in place, so that whatever the component
    // gathers here is complete.
    change->Awake();
    change->ChangeMaterialToDestroyed();
    EXPECT_EQ(hull->sharedMaterial(), burnt);
    // The window's material matches no entry, so it has to keep it and not receive the first burnt
    // one or none at all.
    EXPECT_EQ(window->sharedMaterial(), glass);
}

TEST_F(LocationsTest, TheBattleScreenShowsTheDecidedResultWithItsRewardUnlessTheMenusAreThere) {
    struct Case {
        bool win;
        bool menusPresent;
        const char* expected;
        const char* why;
    } cases[] = {
        {true, false, "Victory!  +100 coins", "a won mission 0 pays the first band's win reward"},
        {false, false, "Defeat  +30 coins", "a lost one the lose reward"},
        {true, true, "", "the real menus (here a stand-in) keep their slot"},
    };
    for (const Case& c : cases) {
        // Each row needs a battle that has not been decided yet, so the runtime and the store are
        // made anew.
        TearDown();
        SetUp();
        BattleLinks::Menus stand_in;
        if (c.menusPresent) BattleLinks::menus = &stand_in;
        GameController* gc = LoadPlayable(0);
        ASSERT_NE(gc, nullptr);
        auto* screen = engine::Object::FindObjectOfType<BattleScreen>();
        ASSERT_NE(screen, nullptr);
        // The screen reports that it serves the slot itself only when nobody held it before.
        EXPECT_EQ(screen->linksMenus(), !c.menusPresent);
        EXPECT_TRUE(screen->resultText().empty()) << "nothing before the end";
        c.win ? gc->Win() : gc->Lose();
        // The delay passes in game time, so it is divided by the time scale, which is read after
        // Win or Lose in case the ending changes it. A delay of 3 at a scale of 0.5 gives 360
        // frames, plus 30 to spare.
        runtime->RunFrames(static_cast<int>(gc->delayBeforeFinish * 60.f / engine::Time::timeScale()) + 30);
        EXPECT_EQ(screen->resultText(), c.expected) << c.why;
        if (c.menusPresent) BattleLinks::menus = nullptr;
    }
}

}  // namespace
