#pragma once
// The battle scene with a camera of the test's own and taps fed through the engine's input the
// way a window feeds them: a press, one frame, a release (perhaps a few pixels away), one frame.
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/battle/BattleField.h"
#include "game/battle/PlacementDevControls.h"
#include "game/battle/SpawnSelectedBot.h"
#include "tests/support/BattleFixture.h"

namespace toyfront::test {

class PlacementTest : public BattleTest {
protected:
    // The fixture's recorders stand for the cameras and menus. The HUD is the given one, or else
    // the scene's stand-in (the developer keys' one).
    void LoadBattle(GameType mode, int side = 0, int enemy = 1, BattleLinks::Hud* hud = nullptr) {
        Link();
        BattleLinks::hud = hud;
        Load(mode, side, enemy);
        dev = engine::Object::FindObjectOfType<PlacementDevControls>();
        ASSERT_NE(dev, nullptr) << "the battle scene carries the developer keys";
        if (!hud) {
            ASSERT_EQ(BattleLinks::hud, dev) << "with no battle HUD they stand in for one";
        }
        // The scene's own camera may be moved by the camera rig; the taps aim a still one.
        if (engine::GameObject* main = engine::GameObject::FindWithTag("MainCamera"))
            main->setTag("Untagged");
        engine::GameObject* go = engine::GameObject::Create("TestCamera");
        go->setTag("MainCamera");
        cam = go->AddComponent<engine::Camera>();
        RunFrames(1);
    }

    engine::GameObject* OpenZone() const {
        BattleField* f = gc->currentBattleField();
        if (pd->gameType == GameType::Sandbox)
            return f->sandboxSpawnZoneGOs[static_cast<std::size_t>(gc->curSandboxPoint)];
        return f->spawnZoneGO;
    }
    SpawnSelectedBot* Placement() const { return OpenZone()->GetComponent<SpawnSelectedBot>(); }

    // A point on the ground inside the open zone: its centre moved by (dx, dz).
    engine::Vector3 InZone(float dx, float dz) const {
        engine::Transform* t = OpenZone()->transform();
        const engine::Vector3 c =
            t->TransformPoint(OpenZone()->GetComponent<engine::BoxCollider>()->center());
        return engine::Vector3(c.x + dx, 0.f, c.z + dz);
    }
    // Half the open zone's extent along x and z.
    engine::Vector3 ZoneHalfSize() const {
        return engine::Vector3::Scale(OpenZone()->GetComponent<engine::BoxCollider>()->size(),
                                      OpenZone()->transform()->lossyScale()) *
               0.5f;
    }

    // Puts the camera above and behind the spot, looking at it.
    engine::Vector3 Aim(const engine::Vector3& spot) {
        cam->transform()->setPosition(spot + engine::Vector3(0.f, 25.f, -15.f));
        cam->transform()->LookAt(spot);
        return cam->WorldToScreenPoint(spot);
    }

    // Presses on the spot's pixel and releases `moved` pixels from it.
    void Tap(const engine::Vector3& spot, engine::Vector2 moved = engine::Vector2(0.f, 0.f)) {
        const engine::Vector3 s = Aim(spot);
        engine::Input::FeedMousePosition(engine::Vector2(s.x, s.y));
        engine::Input::FeedMouseButton(0, true);
        RunFrames(1);
        engine::Input::FeedMousePosition(engine::Vector2(s.x + moved.x, s.y + moved.y));
        engine::Input::FeedMouseButton(0, false);
        RunFrames(1);
        // What the tap asked for is applied at the next step boundary.
        RunFrames(1);
    }

    // A box collider on the layer, for scenery the test needs.
    static engine::GameObject* Block(const char* layer, const engine::Vector3& centre,
                                     const engine::Vector3& size) {
        engine::GameObject* go = engine::GameObject::Create(std::string(layer) + "Block");
        go->setLayer(engine::LayerMask::NameToLayer(layer));
        go->transform()->setPosition(centre);
        go->AddComponent<engine::BoxCollider>()->setSize(size);
        return go;
    }

    int Units(int team) const { return bc->teamsInfos[static_cast<std::size_t>(team)].botsCount(); }
    int Grid(int team, int side) const {
        return gc->countVehicles[static_cast<std::size_t>(team)][static_cast<std::size_t>(side)];
    }
    int Cost(int side, int type) const {
        return pd->countrys[static_cast<std::size_t>(side)]
            .possibleVehicles[static_cast<std::size_t>(type)]
            .pointsCost;
    }

    engine::Camera* cam = nullptr;
    PlacementDevControls* dev = nullptr;
};

}  // namespace toyfront::test
