// The obstacle pull-in: a wall on "RaycastObjects" between the look target and the camera brings
// the camera in; the orbit distance of before is saved once and restored when the view clears.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/cameras/ThirdPersonCamera.h"
#include "tests/cameras/CameraFixture.h"

namespace toyfront::test {
namespace {

using engine::Vector3;

// Records the camera's height in the ordinary update, after CFreeCam has run (it was created
// later) and before the orbit rig re-places the camera.
struct HeightProbe : engine::Behaviour {
    engine::Transform* watched = nullptr;
    float seen = -1000.f;
    void Update() override { seen = watched->position().y; }
};

class FreeCamTest : public CameraTest {
protected:
    // Pitch 30 (angles.x -10), yaw 0, distance 10: the camera stands at (0, 7, -8.66) and looks
    // at the aim point 2 units above the target at the origin.
    void SetUp() override {
        CameraTest::SetUp();
        BuildRig({MaxValue{}}, Vector3(-10.f, 0.f, 0.f));
        director->SetCameraTargetObject(look, Vector3());
        orbit->maxDist = 50.f;
        orbit->distance = 10.f;
    }

    engine::GameObject* Wall(int layer, float z = -5.f) {
        engine::GameObject* w = engine::GameObject::Create("Wall");
        w->setLayer(layer);
        w->transform()->setPosition(Vector3(0.f, 2.f, z));
        w->AddComponent<engine::BoxCollider>()->setSize(Vector3(10.f, 10.f, 0.2f));
        return w;
    }
    static int RaycastObjects() { return engine::LayerMask::NameToLayer("RaycastObjects"); }
};

TEST_F(FreeCamTest, BlockedViewSavesOnceAndClearViewRestores) {
    engine::GameObject* wall = Wall(RaycastObjects());
    Frames(1);  // Start: the rig takes its place and CFreeCam the orbit distance
    EXPECT_FLOAT_EQ(10.f, freeCam->value);
    Frames(1);
    ASSERT_TRUE(freeCam->isHit);
    EXPECT_TRUE(freeCam->flag);
    EXPECT_FLOAT_EQ(10.f, freeCam->value);
    const float pulledIn = orbit->distance;
    EXPECT_LT(pulledIn, 10.f) << "the camera comes in to the wall";
    EXPECT_GT(pulledIn, 4.9f) << "but not nearer than the wall itself";

    // Later blocked frames keep the first saved distance, even when the player zooms meanwhile.
    orbit->distance = 7.f;
    Frames(5);
    EXPECT_TRUE(freeCam->isHit);
    EXPECT_FLOAT_EQ(10.f, freeCam->value);

    wall->SetActive(false);
    Frames(1);
    EXPECT_FALSE(freeCam->isHit);
    EXPECT_FALSE(freeCam->flag);
    EXPECT_FLOAT_EQ(10.f, orbit->distance);
    orbit->distance = 12.f;
    Frames(1);
    EXPECT_FLOAT_EQ(12.f, orbit->distance) << "the saved distance is given back only once";

    // Blocked again: what is saved now is the distance of that moment.
    wall->SetActive(true);
    Frames(1);
    EXPECT_TRUE(freeCam->isHit);
    EXPECT_FLOAT_EQ(12.f, freeCam->value);
}

TEST_F(FreeCamTest, OnlyRaycastObjectsBlockTheView) {
    struct Row {
        const char* layer;
        bool blocks;
    };
    const Row rows[] = {{"RaycastObjects", true}, {"Terrain", false}, {"Obstacle", false}, {"Bot", false}};
    for (const Row& r : rows) {
        engine::GameObject* wall = Wall(engine::LayerMask::NameToLayer(r.layer));
        Frames(2);
        EXPECT_EQ(r.blocks, freeCam->isHit) << r.layer;
        EXPECT_EQ(r.blocks, orbit->distance < 10.f) << r.layer;
        wall->SetActive(false);
        engine::Object::Destroy(wall);
        Frames(1);
        EXPECT_FLOAT_EQ(10.f, orbit->distance) << r.layer;
    }
}

TEST_F(FreeCamTest, PulledInCameraHeightDuringTheUpdate) {
    struct Row {
        bool withThirdPersonCamera;
        const char* why;
    };
    const Row rows[] = {
        {false, "no ThirdPersonCamera: the camera keeps the height of the pulled-in point"},
        {true, "a ThirdPersonCamera shares the height of its normal placement"},
    };
    for (const Row& r : rows) {
        if (&r != &rows[0]) {  // a fresh runtime per row
            TearDown();
            SetUp();
        }
        if (r.withThirdPersonCamera) {
            engine::Transform* normal = Marker("Normal", Vector3(30.f, 7.5f, 30.f));
            Build("Other Camera", [&](engine::GameObject& root) {
                root.AddComponent<ThirdPersonCamera>()->normalPosition = normal;
            });
        }
        Wall(RaycastObjects());
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<HeightProbe>();
        probe->watched = freeCam->transform();
        Frames(3);
        ASSERT_TRUE(freeCam->isHit) << r.why;
        // The camera stands distanceOffset in front of the wall along its view, pitch 30.
        const float expected = r.withThirdPersonCamera ? 7.5f : 0.5f * (orbit->distance - 0.25f);
        EXPECT_NEAR(expected, probe->seen, 1e-3f) << r.why;
        EXPECT_GT(probe->seen, 1.f) << r.why << ": never dropped to the ground";
        // The orbit re-places the camera from the pulled-in distance after every frame.
        const Vector3 aim = look->position() + Vector3(0.f, 2.f, 0.f);
        EXPECT_NEAR(orbit->distance, Vector3::Distance(aim, freeCam->transform()->position()), 1e-3f)
            << r.why;
    }
}

}  // namespace
}  // namespace toyfront::test
