// Named axes: keyboard axes from arrows and WASD with sensitivity, gravity and snap; mouse axes;
// virtual axes written by on-screen controls and how they combine with the keyboard.
#include <gtest/gtest.h>

#include <optional>

#include "InputFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

// Keys fed here wait for the next Frame(), so a test presses first and then steps. With fixed
// frames a smoothed value is predictable: n frames of ramp give n * kStep until the limit of 1.
class AxesTest : public InputFixture {
public:
    // One frame is 1/60 s; sensitivity and gravity are 3 units per second: 0.05 a frame.
    static constexpr float kStep = InputSystem::kAxisSensitivity / 60.f;
    void Press(KeyCode k) { in.FeedKey(k, true); }
    void Release(KeyCode k) { in.FeedKey(k, false); }
};

TEST_F(AxesTest, EachKeyDrivesItsAxisInItsDirection) {
    struct Row {
        KeyCode key;
        const char* axis;
        const char* other;
        float raw;
    } rows[] = {
        {KeyCode::D, "Horizontal", "Vertical", 1.f},  {KeyCode::RightArrow, "Horizontal", "Vertical", 1.f},
        {KeyCode::A, "Horizontal", "Vertical", -1.f}, {KeyCode::LeftArrow, "Horizontal", "Vertical", -1.f},
        {KeyCode::W, "Vertical", "Horizontal", 1.f},  {KeyCode::UpArrow, "Vertical", "Horizontal", 1.f},
        {KeyCode::S, "Vertical", "Horizontal", -1.f}, {KeyCode::DownArrow, "Vertical", "Horizontal", -1.f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(KeyCodeName(r.key));
        // The rows share one runtime, so this must be the sole key held: with D still down, the A
        // row would cancel to 0 instead of reading -1.
        Press(r.key);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw(r.axis), r.raw);
        EXPECT_NEAR(Input::GetAxis(r.axis), r.raw * kStep, 1e-6f) << "smoothed: one frame of sensitivity";
        EXPECT_EQ(Input::GetAxisRaw(r.other), 0.f);
        // The release takes effect in the Frame() below, and the reset drops the 0.05 already
        // built up, so the next row starts from rest.
        Release(r.key);
        Input::ResetInputAxes();
        Frame();
    }
}

TEST_F(AxesTest, SmoothedValueRampsUpClampsAndFallsBackWithGravity) {
    Press(KeyCode::D);
    Frame(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * kStep, 1e-5f);
    // Without a limit, 40 frames in total would reach 40 * 0.05 = 2, so the exact comparison with
    // 1 proves the clamp.
    Frame(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f) << "clamped at full deflection";
    Release(KeyCode::D);
    // Gravity takes 0.05 a frame, leaving 1 - 4 * 0.05 = 0.8, while the raw value drops to 0 at
    // once.
    Frame(4);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.f - 4 * kStep, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    // The remaining 0.8 needs 16 frames; running 30 shows that the value neither overshoots below
    // 0 nor hovers near it.
    Frame(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "settles at exactly 0";
}

TEST_F(AxesTest, ReversingSnapsThroughZero) {
    Press(KeyCode::RightArrow);
    Frame(30);
    // Both events fall in one gap and, being for different keys, take effect in the same frame.
    // The axis drops from 1 to 0 and then moves one step left, to -0.05.
    Release(KeyCode::RightArrow);
    Press(KeyCode::LeftArrow);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -kStep, 1e-6f) << "not 1 - 0.05: the old direction is dropped";
}

TEST_F(AxesTest, OppositeKeysTogetherCancel) {
    Press(KeyCode::W);
    Press(KeyCode::S);
    Frame(5);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(AxesTest, SmoothingRunsOnUnscaledTimeWhilePaused) {
    // At scale 0 a ramp driven by scaled time would stay at 0 here instead of reaching 10 * 0.05 =
    // 0.5.
    Time::setTimeScale(0.f);
    Press(KeyCode::W);
    Frame(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 10 * kStep, 1e-5f);
}

TEST_F(AxesTest, ResetDropsTheSmoothedValue) {
    Press(KeyCode::D);
    Frame(10);
    // The reset works without a frame and leaves the key held: no new press is fed, yet the next
    // frame ramps from 0 to 0.05, not from 0.5 to 0.55.
    Input::ResetInputAxes();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), kStep, 1e-6f) << "and ramps again while held";
}

TEST_F(AxesTest, VirtualAxisCombinesWithTheKeyboardByLargerMagnitude) {
    struct Row {
        std::optional<KeyCode> key;
        float virtualValue;
        float expectedRaw;
        const char* why;
    } rows[] = {
        {std::nullopt, 0.4f, 0.4f, "joystick alone"},
        {std::nullopt, -0.7f, -0.7f, "joystick alone, negative"},
        {KeyCode::D, 0.4f, 1.f, "a full key beats a half-way joystick"},
        {KeyCode::A, 0.3f, -1.f, "opposite directions: the larger wins"},
        {KeyCode::D, -1.f, 1.f, "a tie goes to the keyboard"},
        {std::nullopt, 0.f, 0.f, "joystick at rest"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        if (r.key) Press(*r.key);
        Frame();
        // Set after the frame on purpose: the key needs a frame to register, the virtual value is
        // readable at once.
        Input::SetVirtualAxis("Horizontal", r.virtualValue);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), r.expectedRaw);
        if (r.key) Release(*r.key);
        Input::ClearVirtualAxis("Horizontal");
        Input::ResetInputAxes();
        Frame();
    }
}

TEST_F(AxesTest, SmoothedKeyboardBelowTheJoystickLetsTheJoystickThrough) {
    Press(KeyCode::D);
    Frame();  // smoothed keyboard at 0.05
    Input::SetVirtualAxis("Horizontal", 0.6f);
    // The smoothed read compares 0.05 with 0.6 and the joystick wins; the raw read compares 1 with
    // 0.6 and the key wins. The two calls can therefore follow different sources in the same
    // frame.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
}

TEST_F(AxesTest, CustomVirtualAxesReadAtOnceUnclampedUntilCleared) {
    LogCapture log;
    Input::SetVirtualAxis("DragX", 2.5f);
    EXPECT_TRUE(Input::HasVirtualAxis("DragX"));
    EXPECT_EQ(Input::GetAxis("DragX"), 2.5f) << "no frame needed, no clamp";
    Frame();
    EXPECT_EQ(Input::GetAxis("DragX"), 2.5f) << "it stays until changed";
    // Clearing removes the name itself, so the read below returns 0 and logs a warning, as for an
    // axis that was never set.
    Input::ClearVirtualAxis("DragX");
    EXPECT_FALSE(Input::HasVirtualAxis("DragX"));
    EXPECT_EQ(Input::GetAxis("DragX"), 0.f);
    EXPECT_TRUE(log.Contains("no axis named 'DragX'"));
}

TEST_F(AxesTest, UnknownAxisWarnsOnceAndNonFiniteVirtualValuesAreRefused) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.f);
    int warnings = 0;
    // Both reads above went to the same unknown name, so a count of 1 shows that GetAxis and
    // GetAxisRaw share the warn-once record.
    for (auto& [level, line] : log.lines())
        if (line.find("'Jump'") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);

    Input::SetVirtualAxis("Vertical", 0.5f);
    // The 0.5 set first matters: it shows that a NaN removes the earlier value instead of leaving
    // it in force.
    Input::SetVirtualAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(Input::HasVirtualAxis("Vertical")) << "a NaN would poison every movement it feeds";
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}
