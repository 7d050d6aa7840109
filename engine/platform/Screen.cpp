/*
 * One process-wide record sits behind all the accessors. SetMetrics and SetSafeArea bring sizes
 * into range before storing them, so the getters hand them out unchecked.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

namespace {

struct State {
    int width = 1280;
    int height = 720;
    float dpi = 0.f;
    bool fullScreen = false;
    Rect safeArea{0.f, 0.f, 1280.f, 720.f};
    int sleepTimeout = Screen::SystemSetting;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int resolutionVersion = 0;
};

// Built on the first call, so static initialisers elsewhere can use Screen whatever their order.
State& S() {
    static State state;
    return state;
}

}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
Rect Screen::safeArea() {
    return S().safeArea;
}

int Screen::sleepTimeout() {
    return S().sleepTimeout;
}
void Screen::setSleepTimeout(int value) {
    // Zero and up are kept as seconds, -1 stays NeverSleep, and another negative such as -5
    // becomes SystemSetting.
    S().sleepTimeout = value < 0 && value != NeverSleep ? SystemSetting : value;
}

ScreenOrientation Screen::orientation() {
    return S().orientation;
}
void Screen::setOrientation(ScreenOrientation orientation) {
    S().orientation = orientation;
}

void Screen::SetMetrics(int width, int height, float dpi, bool fullScreen) {
    State& s = S();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after the clamp and before storing: a first report of 1280 x 720 equals the
    // defaults and leaves the version at 0.
    if (width != s.width || height != s.height) ++s.resolutionVersion;
    s.width = width;
    s.height = height;
    s.dpi = dpi > 0.f ? dpi : 0.f;
    s.fullScreen = fullScreen;
    s.safeArea = Rect(0.f, 0.f, static_cast<float>(width), static_cast<float>(height));
}

void Screen::SetSafeArea(Rect area) {
    // Keep it inside the screen: layout code divides by it and anchors to it.
    State& s = S();
    const float x0 = std::clamp(area.xMin(), 0.f, static_cast<float>(s.width));
    const float y0 = std::clamp(area.yMin(), 0.f, static_cast<float>(s.height));
    // With x0 as the lower bound the right edge cannot pass left of it; on a 1280 pixel screen,
    // -20 to 1300 becomes 0 to 1280.
    const float x1 = std::clamp(area.xMax(), x0, static_cast<float>(s.width));
    const float y1 = std::clamp(area.yMax(), y0, static_cast<float>(s.height));
    s.safeArea = Rect::MinMaxRect(x0, y0, x1, y1);
}

int Screen::resolutionVersion() {
    return S().resolutionVersion;
}

}  // namespace engine
