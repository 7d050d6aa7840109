// The closing shot never ends inside a toy: the camera stands back along its view ray until it
// is clear of every unit's box, and stays where the orbit puts it when nothing is in the way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/Bot.h"
#include "game/cameras/CloseUpClearance.h"
#include "tests/cameras/CameraFixture.h"

namespace toyfront::test {
namespace {

using engine::Bounds;
using engine::Vector3;

// Pure geometry, with no scene: each case gives ClearDistance an aim point, a unit vector pointing
// back from it, the wanted distance and a list of boxes, and the distance it returns is compared
// with one worked out by hand. The second test then runs the real camera rig against boxes read
// from units on a field.
TEST(CloseUpClearanceTest, TheCameraStandsBackJustPastEveryBoxOnItsRay) {
    // The ray runs along negative z, so a box's far face on it can be read off as centre z minus
    // half its z size. A box centred at z -5 and 4 deep spans -3 to -7, which gives the expected 7
    // plus the margin.
    const Vector3 aim(0.f, 2.f, 0.f), back(0.f, 0.f, -1.f);
    const float m = CloseUpClearance::kMargin;
    struct Case {
        const char* why;
        float distance;
        std::vector<Bounds> boxes;
        float expected;
    };
    // The two-box case needs a repeated check: leaving the first box at 7 plus the margin lands in
    // the second, which spans 7 to 9. In the last case 5 is already past the far face at 4.5, yet
    // still within the margin of it.
    const Case cases[] = {
        {"nothing near: the orbit's own distance",
         5.f,
         {Bounds(Vector3(0.f, 2.f, 20.f), Vector3(4.f, 4.f, 4.f))},
         5.f},
        {"a box beside the ray does not move it",
         5.f,
         {Bounds(Vector3(3.f, 2.f, -5.f), Vector3(2.f, 2.f, 2.f))},
         5.f},
        {"inside a wreck: out through its back face",
         5.f,
         {Bounds(Vector3(0.f, 2.f, -5.f), Vector3(4.f, 4.f, 4.f))},
         7.f + m},
        {"out of one box into the next: past both",
         5.f,
         {Bounds(Vector3(0.f, 2.f, -5.f), Vector3(4.f, 4.f, 4.f)),
          Bounds(Vector3(0.f, 2.f, -8.f), Vector3(2.f, 2.f, 2.f))},
         9.f + m},
        {"zoomed right in on a tall wreck: out of the wreck itself",
         0.f,
         {Bounds(Vector3(0.f, 1.5f, 0.f), Vector3(3.f, 3.f, 6.f))},
         3.f + m},
        {"only the margin is in the way",
         5.f,
         {Bounds(Vector3(0.f, 2.f, -4.f), Vector3(1.f, 1.f, 1.f))},
         4.5f + m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const float d = CloseUpClearance::ClearDistance(aim, back, c.distance, c.boxes);
        EXPECT_NEAR(c.expected, d, 0.01f);
        EXPECT_GE(d, c.distance) << "it only ever stands back";
        // Taken by copy because Expand changes the box and the case table is const.
        for (Bounds b : c.boxes) {
            // Expand adds to the full size, so twice the margin moves each face out by one margin.
            b.Expand(m * 2.f);
            EXPECT_FALSE(b.Contains(aim + back * d));
        }
    }
}

class CloseUpTest : public CameraTest {
protected:
    // A unit on the field: a box on "Bot" (a wreck keeps its box).
    engine::Transform* Unit(const char* name, const Vector3& at, const Vector3& size) {
        engine::GameObject* go = Build(name, [&](engine::GameObject& root) {
            root.transform()->setPosition(at);
            auto* box = root.AddComponent<engine::BoxCollider>();
            // Half the height lifts the box so that it stands on the unit's origin: a size of 3
            // spans y 0 to 3.
            box->setCenter(Vector3(0.f, size.y * 0.5f, 0.f));
            box->setSize(size);
            root.AddComponent<Bot>();
        });
        return go->transform();
    }
};

TEST_F(CloseUpTest, TheClosingShotEndsOutsideEveryWreckAndUnit) {
    struct Case {
        const char* why;
        float zoom;  // the orbit distance the player left
        bool blockerBehind;
    };
    const Case cases[] = {
        {"zoomed in on a big wreck", 0.f, false},
        {"a wreck behind the camera's orbit point", 8.f, true},
        {"nothing in the way", 8.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All cases share one test body, so the fixture is torn down and set up again by hand;
        // otherwise the wrecks of earlier cases would still be among the unit boxes.
        TearDown();
        SetUp();
        BuildRig({MaxValue{}, MaxValue{}, MaxValue{}}, Vector3(10.f, 0.f, 0.f), Vector3());
        const Vector3 at(3.f, 0.f, 3.f);
        // The box spans z -0.5 to 6.5 around the aim point, so a zoom of 0 starts inside it. The
        // other wreck, 7 further back, spans z -6 to -2, while an unpitched orbit of 8 would end
        // at z -5.
        engine::Transform* wreck = Unit("LastWreck", at, Vector3(4.f, 3.f, 7.f));
        // Straight behind the aim point along the orbit's view (yaw 0, pitched down).
        if (c.blockerBehind) Unit("OtherWreck", at + Vector3(0.f, 0.f, -7.f), Vector3(5.f, 10.f, 4.f));
        orbit->target = look;
        orbit->distance = c.zoom;
        Frames(2);
        BattleLinks::cameras->FollowDecidingUnit(wreck, 20.f, 1.f);
        Frames(90);
        const Vector3 cam = director->transform()->position();
        const Vector3 aim = wreck->position() + Vector3(0.f, orbit->heightKoef, 0.f);
        for (const Bounds& box : CloseUpClearance::UnitBoxes()) {
            Bounds grown = box;
            // The 0.01 taken off leaves room for rounding when the camera stands exactly one
            // margin from a face.
            grown.Expand(CloseUpClearance::kMargin * 2.f - 0.01f);
            EXPECT_FALSE(grown.Contains(cam)) << "camera at " << cam.x << ", " << cam.y << ", " << cam.z;
        }
        // Still the close-up: looking at the wreck, along the orbit's view ray.
        EXPECT_GT(Vector3::Dot(director->transform()->forward(), (aim - cam).normalized()), 0.999f);
        const float shown = Vector3::Distance(aim, cam);
        // Only the last case takes this branch; the other two must end more than half a unit
        // beyond the orbit's distance.
        if (!c.blockerBehind && c.zoom > 0.f)
            EXPECT_NEAR(orbit->distance, shown, 1e-3f) << "clear: the orbit's own distance";
        else
            EXPECT_GT(shown, orbit->distance + 0.5f) << "stood back";
    }
}

}  // namespace
}  // namespace toyfront::test
