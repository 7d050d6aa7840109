#pragma once
// The game's view of input: a static facade over the InputSystem of the current runtime
// (InputSystem.h holds the contracts: frame edges, axes, touches, feeding).
//
//   if (Input::GetMouseButtonDown(0)) Select(Input::mousePosition());
//   float h = Input::GetAxis("Horizontal");
//
// Without a current runtime reads return nothing pressed and feeds are dropped with a warning.
#include <string_view>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    // The current runtime's input system (created on first use); asserts a runtime exists.
    static InputSystem& System();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();       // pixels, bottom-left origin, z = 0
    static Vector2 mousePositionDelta();  // pixels since the last frame
    static Vector2 mouseScrollDelta();    // notches this frame
    static bool mousePresent();

    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported();
    static bool simulateMouseWithTouches();
    static void setSimulateMouseWithTouches(bool on);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool on);

    static std::string_view inputString();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static void SetVirtualAxis(std::string_view name, float value);
    static void ClearVirtualAxis(std::string_view name);
    static bool HasVirtualAxis(std::string_view name);
    static void ResetInputAxes();

    // Back-end side: see the Feed* calls of InputSystem.
    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseButton(int button, bool down);
    static void FeedMousePosition(Vector2 pixels);
    static void FeedScroll(Vector2 notches);
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 pixels);
    static void FeedText(std::string_view utf8);
};

}  // namespace engine
