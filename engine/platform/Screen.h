#pragma once
// The screen (or window) the game draws to: size, density, the area not covered by notches and
// rounded corners, screen sleep and orientation. Static; the frame loop reports the metrics
// (the headless loop from its config), the game reads them and sets sleep and orientation.
#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    // sleepTimeout values: never dim the screen; keep the system's own setting.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();   // pixels
    static int height();  // pixels
    static float dpi();   // dots per inch; 0 when unknown
    static bool fullScreen();
    // Pixels, bottom-left origin; the whole screen unless the back-end reports less.
    static Rect safeArea();

    // Seconds of inactivity before the screen dims, or NeverSleep / SystemSetting (the default).
    static int sleepTimeout();
    static void setSleepTimeout(int value);

    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation orientation);

    // Back-end side. SetMetrics also resets the safe area to the whole screen; a back-end that
    // knows better calls SetSafeArea afterwards. Sizes below 1 are taken as 1.
    static void SetMetrics(int width, int height, float dpi, bool fullScreen);
    static void SetSafeArea(Rect area);
    // Number of SetMetrics calls that changed the size (lets layout notice a resize cheaply).
    static int resolutionVersion();
};

}  // namespace engine
