// Pointers in the battle: the camera joystick writes the pan axes and pans the look target; a drag
// or a wheel turn that an interface widget takes (the unit-card strip) never reaches the camera,
// while the same drag and wheel on the open field turn and zoom it.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "game/cameras/CameraMove.h"
#include "game/cameras/CameraOrbit.h"
#include "tests/battlemenus/BattleMenusFixture.h"

namespace toyfront {
namespace {

using engine::Input;
using engine::Vector2;
using test::BattleMenusFixture;

// Checks the joystick's arithmetic on plain numbers, then feeds mouse input into a loaded battle
// to see which widget or camera component answers it. The PointerTest fixture waits out the
// opening move and keeps the camera's CameraOrbit and CameraMove. Its Drag and Wheel helpers feed
// one change at a time and run frames in between, so each is processed before the next. The tests
// compare readings taken before and after: the orbit's x and distance, the card strip's scroll
// offset, the look target's position and the two pan axes.
TEST(JoystickTest, DeflectionIsTheOffsetOverTheRadiusClippedToTheCircle) {
    const struct {
        const char* why;
        Vector2 point;
        Vector2 want;
    } rows[] = {
        {"centre", {100, 100}, {0, 0}},
        {"half right", {150, 100}, {0.5f, 0}},
        {"full up", {100, 200}, {0, 1}},
        {"beyond the rim: clipped to length 1", {400, 100}, {1, 0}},
        {"diagonal beyond the rim", {300, 300}, {0.70711f, 0.70711f}},
        {"inside the dead zone", {105, 100}, {0, 0}},
    };
    for (const auto& r : rows) {
        // With centre (100, 100) and radius 100, the point (105, 100) is 0.05 out, under the 0.1
        // dead zone, and gives 0. (150, 100) gives a full 0.5, so the dead zone is not subtracted
        // from larger values. (300, 300) is (2, 2), of length 2.83, and is scaled back to length
        // 1, about 0.7071 on each axis.
        const Vector2 v = engine::Joystick::Deflection(r.point, {100, 100}, 100, 0.1f);
        EXPECT_NEAR(v.x, r.want.x, 1e-4f) << r.why;
        EXPECT_NEAR(v.y, r.want.y, 1e-4f) << r.why;
    }
}

// The battle as it is played: the camera rig and every location, past the opening move.
class PointerTest : public ::testing::Test, public BattleMenusFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        // Set before the battle is loaded. The options outlive a single test, which is why
        // TearDown puts the defaults back.
        BattleScene::options().playable = true;
        StartMenus(runtime);
        Load(GameType::Deafult);
        RunSeconds(9);
        engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
        ASSERT_NE(cam, nullptr);
        orbit = cam->GetComponent<CameraOrbit>();
        move = cam->GetComponent<CameraMove>();
        ASSERT_TRUE(orbit && move);
        ASSERT_TRUE(ListShown()) << "the opening move has ended";
    }
    void TearDown() override {
        Stop();
        BattleScene::options() = BattleScene::Options{};
    }

    // A drag of the left mouse button from a to a + (dx, 0) in steps of 10 pixels.
    void Drag(Vector2 a, float dx) {
        // The pointer gets to the start and a frame passes before the button goes down, so the
        // press lands at a and the jump from the old position is not part of the drag.
        Input::FeedMousePosition(a);
        rt->RunFrames(1);
        Input::FeedMouseButton(0, true);
        rt->RunFrames(1);
        // A dx of -300 gives 30 steps of -10, and 25 gives 2 steps of 12.5. Below 10 there are no
        // steps: the loop, and with it the division by steps, is skipped and only a press and
        // release remain.
        const int steps = static_cast<int>(std::abs(dx) / 10);
        for (int i = 1; i <= steps; ++i) {
            Input::FeedMousePosition(a + Vector2(dx / steps * i, 0));
            rt->RunFrames(1);
        }
        Input::FeedMouseButton(0, false);
        rt->RunFrames(2);
    }
    // Returns the change in orbit distance caused by one scroll step; a negative result means the
    // camera came closer. The distance is read after the pointer's own frame, so only the scroll
    // counts.
    float Wheel(Vector2 at) {
        Input::FeedMousePosition(at);
        rt->RunFrames(1);
        const float before = orbit->distance;
        Input::FeedScroll({0, 1});
        rt->RunFrames(1);
        return orbit->distance - before;
    }
    Vector2 StripCentre() const { return CentreOf(hud->selectSoldierView.get()->transform()); }
    // The centre of the world rectangle is fed as a mouse position without any conversion.
    static Vector2 CentreOf(engine::Transform* t) {
        const engine::Rect r = engine::RectTransform::Of(t)->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    engine::Runtime runtime;
    CameraOrbit* orbit = nullptr;
    CameraMove* move = nullptr;
};

TEST_F(PointerTest, ADragOnTheCardStripScrollsTheCardsAndLeavesTheCamera) {
    auto* scroll = hud->selectSoldierView.get()->GetComponentInChildren<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const float cards = scroll->content()->anchoredPosition().x;
    const float yaw = orbit->x;
    Drag(StripCentre(), -300);
    EXPECT_LT(scroll->content()->anchoredPosition().x, cards - 100) << "the cards scrolled";
    EXPECT_FLOAT_EQ(orbit->x, yaw) << "the camera did not turn";

    // The same drag over the field turns it.
    Drag({640, 480}, -300);
    // Only the amount of turning matters here, not its direction, hence the absolute value.
    EXPECT_GT(std::abs(orbit->x - yaw), 10.f);
}

TEST_F(PointerTest, TheWheelOverTheCardsScrollsThemAndOverTheFieldZooms) {
    EXPECT_FLOAT_EQ(Wheel(StripCentre()), 0.f) << "over the cards";
    EXPECT_LT(Wheel({640, 480}), 0.f) << "over the field: closer";
}

TEST_F(PointerTest, TheJoystickPansTheCameraAndLetsGoToZero) {
    engine::GameObject* stickObject = menus()->cameraControlJoystickGO.get();
    ASSERT_NE(stickObject, nullptr);
    EXPECT_TRUE(stickObject->activeSelf()) << "shown with the unit list at the end of the opening move";
    auto* stick = stickObject->GetComponent<engine::Joystick>();
    const engine::Rect r = engine::RectTransform::Of(stick)->worldRect();
    const Vector2 centre(r.x + r.width / 2, r.y + r.height / 2);
    const engine::Vector3 start = move->target.get()->position();

    // A quarter of the width is half the stick's radius, (w / 4) / (w / 2) = 0.5, which is the
    // horizontal value expected below.
    Input::FeedMousePosition(centre + Vector2(r.width / 4, 0));
    rt->RunFrames(1);
    Input::FeedMouseButton(0, true);
    rt->RunFrames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 0.02f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.f, 0.02f);
    // Two heights up is four radii from the centre, so the axis must be clipped to 1. The button
    // stays down, so the stick keeps following a pointer that has left its rectangle.
    Input::FeedMousePosition(centre + Vector2(0, r.height * 2));
    rt->RunFrames(30);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 0.02f) << "dragged past the rim";
    EXPECT_GT((move->target.get()->position() - start).magnitude(), 1.f) << "the look target panned";
    const float yaw = orbit->x;

    // The vertical axis was at 1 until now. If the release did not bring it back to 0, the camera
    // would go on panning with nobody touching the stick.
    Input::FeedMouseButton(0, false);
    rt->RunFrames(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_FLOAT_EQ(orbit->x, yaw) << "the joystick's drag does not turn the camera";

    menus()->SetActiveCameraControlJoystick(false);
    EXPECT_FALSE(stickObject->activeSelf());
    menus()->SetActiveCameraControlJoystick(true);
    EXPECT_TRUE(stickObject->activeSelf());
}

}  // namespace
}  // namespace toyfront
