// Screen metrics as a back-end reports them, the safe area kept inside the screen, sleep values.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"

using namespace engine;

TEST(ScreenTest, MetricsResetTheSafeAreaAndCountResizes) {
    // The metrics are static state shared by the tests in this file, so a known size is set first
    // and the version is compared relative to the value read here.
    Screen::SetMetrics(800, 600, 160.f, true);
    const int version = Screen::resolutionVersion();
    Screen::SetMetrics(800, 600, 160.f, true);
    EXPECT_EQ(Screen::resolutionVersion(), version) << "same size: no resize";
    // This leaves a margin of 40 at each side of the 800 wide screen (40 + 720 = 760), so the
    // later check can tell a reset safe area from one that was kept.
    Screen::SetSafeArea(Rect(40, 0, 720, 600));
    Screen::SetMetrics(1024, 768, 0.f, false);
    EXPECT_EQ(Screen::resolutionVersion(), version + 1);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1024, 768)) << "a new size forgets the old notch";

    // Sizes below 1 are raised to 1 and a negative dpi becomes 0.
    Screen::SetMetrics(0, -5, -1.f, false);
    EXPECT_EQ(Screen::width(), 1) << "layout divides by these";
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_EQ(Screen::dpi(), 0.f);
}

TEST(ScreenTest, SafeAreaIsClampedToTheScreen) {
    Screen::SetMetrics(1000, 500, 96.f, false);
    struct Row {
        Rect given, kept;
        const char* why;
    } rows[] = {
        {Rect(50, 20, 900, 460), Rect(50, 20, 900, 460), "inside"},
        {Rect(-30, 0, 1100, 500), Rect(0, 0, 1000, 500), "wider than the screen"},
        {Rect(900, 400, 300, 300), Rect(900, 400, 100, 100), "hanging over a corner"},
        {Rect(1200, 0, 10, 10), Rect(1000, 0, 0, 10), "outside: empty, not negative"},
    };
    // Clamping moves the edges, not the size: 900 + 300 = 1200 is cut at 1000 and 400 + 300 = 700
    // at 500, which leaves 100 by 100. An area starting past the right edge is pulled back to x
    // 1000 with width 0.
    for (const Row& r : rows) {
        Screen::SetSafeArea(r.given);
        EXPECT_EQ(Screen::safeArea(), r.kept) << r.why;
    }
}

TEST(ScreenTest, SleepTimeoutTakesSecondsAndTheTwoConstants) {
    struct Row {
        int set, read;
        const char* why;
    } rows[] = {
        {Screen::NeverSleep, Screen::NeverSleep, "never"},
        {30, 30, "seconds"},
        {Screen::SystemSetting, Screen::SystemSetting, "system"},
        {-7, Screen::SystemSetting, "meaningless negative falls back to the system"},
    };
    // Both named constants must come back unchanged, so the fallback for negative values may not
    // swallow them.
    for (const Row& r : rows) {
        Screen::setSleepTimeout(r.set);
        EXPECT_EQ(Screen::sleepTimeout(), r.read) << r.why;
    }
    Screen::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}
