#pragma once
// Turns SDL's events into the engine's (engine-internal; the SDL frame loop and its tests use it):
// pointer positions from window units with a top-left origin to drawable pixels with a
// bottom-left origin, finger ids to small numbers, synthetic mouse-from-touch and
// touch-from-mouse events dropped (each physical touch counts once), window changes to Screen
// updates, focus loss and going to the background to the pause hooks, closing to a stop.
#include <SDL.h>

#include <functional>
#include <map>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/platform/SdlFrameLoop.h"

namespace engine {

class InputSystem;
class Runtime;
class SdlWindow;

class SdlEventPump {
public:
    SdlEventPump(Runtime& rt, SdlWindow& window, const SdlFrameLoop::GraphicsHooks& hooks);

    // Screen takes the window's drawable size (and the resized hook runs).
    void UpdateScreen();
    // Handles every queued event; false once the window was closed.
    bool Pump();
    void Handle(const SDL_Event& e);
    // Raises the pause hooks on a change only.
    void Pause(bool paused);
    bool paused() const { return _paused; }
    bool closed() const { return _closed; }

    static KeyCode MapKey(SDL_Keycode key);
    // Told of every key that goes down (no repeats), besides the input model.
    std::function<void(int keyCode)> keyDown;
    // Window units (top-left origin) to drawable pixels (bottom-left origin).
    Vector2 ToPixels(float x, float y) const;

private:
    int Finger(SDL_FingerID id, bool create);

    Runtime& _rt;
    SdlWindow& _window;
    const SdlFrameLoop::GraphicsHooks& _hooks;
    InputSystem& _input;
    std::map<SDL_FingerID, int> _fingers;
    bool _closed = false;
    bool _paused = false;
};

}  // namespace engine
