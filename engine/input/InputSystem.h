#pragma once
// The input model of one runtime: keys, mouse, touches, axes. A platform back-end (the SDL
// window loop, a test) feeds raw events with the Feed* calls; game code reads the state through
// the static facade engine::Input (Input.h), which forwards here.
//
// Frame rule: events fed at any time are queued and take effect together in the input phase of
// the next frame (OnFrameBegin), so "down this frame" / "up this frame" edges hold for exactly
// one frame and every behaviour of a frame sees the same state. Between frames the state of the
// last frame stays readable (tests assert there after Step).
//
// A press and a release of the same key, button or finger that arrive before one frame are not
// lost: the press shows in that frame and the release in the next one. Repeated presses of a key
// that is already down (key auto-repeat) and releases of a key that is up are ignored.
//
// Screen points are pixels with the origin at the bottom-left, y up: a back-end whose window
// reports y downwards passes (x, height - y).
//
// Main thread only; the back-end feeds from its event pump on the main thread.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputSystem : public EngineSystem {
public:
    // Mouse buttons 0 (left), 1 (right), 2 (middle), 3 and 4 (side buttons).
    static constexpr int kMouseButtonCount = 5;

    // Keyboard axes ("Horizontal", "Vertical"): the smoothed value moves towards the pressed
    // direction at sensitivity units per second, falls back to 0 at gravity units per second
    // once the keys are released, and with snap jumps to 0 first when the opposite direction is
    // pressed. Values below dead read as 0. Smoothing runs on unscaled time, so menus work while
    // the game is paused with timeScale 0.
    static constexpr float kAxisSensitivity = 3.f;
    static constexpr float kAxisGravity = 3.f;
    static constexpr float kAxisDead = 0.001f;
    // "Mouse X"/"Mouse Y" are the pointer's movement this frame in pixels times this factor;
    // "Mouse ScrollWheel" is the vertical wheel movement (notches) times this factor.
    static constexpr float kMouseAxisSensitivity = 0.1f;

    InputSystem();

    // ---- feeding (back-ends and tests) ------------------------------------------------------
    void FeedKey(KeyCode key, bool down);
    // button 0..kMouseButtonCount-1; others are ignored with a debug line.
    void FeedMouseButton(int button, bool down);
    // Absolute pointer position in pixels (bottom-left origin). The last one before a frame wins.
    void FeedMousePosition(Vector2 pixels);
    // Wheel movement in notches (x sideways, y away from the user positive); summed per frame.
    void FeedScroll(Vector2 notches);
    // One finger event. Began for an unknown finger starts a touch; Moved/Stationary/Ended/
    // Canceled for a finger that is not down are ignored; Began for a finger already down is
    // taken as a move.
    void FeedTouch(int fingerId, TouchPhase phase, Vector2 pixels);
    // Text typed (UTF-8), appended to inputString() of the next frame.
    void FeedText(std::string_view utf8);
    // Whether the window has a mouse (desktop) and a touch screen (phones); back-ends set these.
    void FeedDevicePresence(bool mousePresent, bool touchSupported);
    // Releases everything held at this point of the event stream: for focus loss, after which
    // the window no longer sees the release of keys held at that moment. Held keys and buttons
    // get an up edge and live touches end as Canceled, by the same frame rule as other events.
    void FeedFocusLost();

    // ---- reading (through engine::Input) ----------------------------------------------------
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;      // a key or mouse button is held
    bool anyKeyDown() const;  // a key or mouse button went down this frame

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Pixels, bottom-left origin; z is always 0.
    Vector3 mousePosition() const;
    Vector2 mousePositionDelta() const;  // pixels moved since the last frame
    Vector2 mouseScrollDelta() const;    // notches this frame
    bool mousePresent() const { return _mousePresent; }

    int touchCount() const { return static_cast<int>(_touches.size()); }
    // Touches in the order they began; index outside [0, touchCount) logs and returns a default.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return _touches; }
    bool touchSupported() const { return _touchSupported; }
    // When set (the default), the first finger also drives mouse button 0 and the pointer
    // position, so code written for the mouse works on a phone. A back-end that gets its own
    // synthetic mouse events for touches must drop those.
    bool simulateMouseWithTouches() const { return _simulateMouseWithTouches; }
    void setSimulateMouseWithTouches(bool on) { _simulateMouseWithTouches = on; }
    // When off, only the first finger is reported.
    bool multiTouchEnabled() const { return _multiTouchEnabled; }
    void setMultiTouchEnabled(bool on) { _multiTouchEnabled = on; }

    std::string_view inputString() const { return _inputString; }

    // Named axes: "Horizontal" (A/D, left/right arrows), "Vertical" (S/W, down/up arrows),
    // "Mouse X", "Mouse Y", "Mouse ScrollWheel", plus every virtual axis. A virtual axis of the
    // same name as a keyboard axis combines with it: the input of larger magnitude wins (the
    // keyboard on a tie), so a key at full deflection overrides a joystick held half-way and a
    // joystick works while no key is pressed. An unknown name logs a warning once and reads 0.
    float GetAxis(std::string_view name) const;
    // Like GetAxis but without smoothing: -1, 0 or 1 for keyboard axes.
    float GetAxisRaw(std::string_view name) const;
    // Values that on-screen controls (joystick, touch-drag areas) write and code reads by name.
    // They take effect at once, not at the next frame: controls write them in their own hooks.
    // Values are not clamped (a drag axis may report more than 1).
    void SetVirtualAxis(std::string_view name, float value);
    void ClearVirtualAxis(std::string_view name);
    bool HasVirtualAxis(std::string_view name) const;
    // Resets the smoothed keyboard axes to 0 (a scene change, a menu opening).
    void ResetInputAxes();

    // Applies the queued events; runs at the start of every frame. Idempotent within a frame, and
    // also run on the first read of a frame, so the order of engine systems does not matter.
    void OnFrameBegin() override;

    // Events waiting for the next frame (tests, diagnostics).
    std::size_t queuedEventCount() const { return _queue.size(); }

private:
    enum class EventKind : std::uint8_t { Key, MouseButton, MousePosition, Scroll, Touch, Text, FocusLost };
    struct Event {
        EventKind kind;
        int code = 0;  // key, button or finger id
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        Vector2 value;
        std::string text;
    };
    struct TouchState {
        Touch touch;
        Vector2 frameStartPosition;
        double lastChangeTime = 0.0;
        bool changedThisFrame = false;
    };
    struct KeyboardAxis {
        KeyCode negativeA, negativeB, positiveA, positiveB;
        float value = 0.f;
    };

    void EnsureFrame() const;
    void ProcessFrame();
    struct FrameScratch;
    void Apply(const Event& e, FrameScratch& f);
    void ApplyTouch(const Event& e, FrameScratch& f);
    void UpdateMouseFromTouches();
    void UpdateKeyboardAxes(float unscaledDt);
    float RawKeyboardAxis(const KeyboardAxis& axis) const;
    const KeyboardAxis* FindKeyboardAxis(std::string_view name) const;
    float Combine(float keyboard, std::string_view name) const;
    static bool ValidKey(KeyCode key);

    std::vector<Event> _queue;

    std::array<bool, kKeyCodeCount> _keyHeld{};
    std::array<bool, kKeyCodeCount> _keyDown{};
    std::array<bool, kKeyCodeCount> _keyUp{};
    std::array<bool, kMouseButtonCount> _buttonHeld{};
    std::array<bool, kMouseButtonCount> _buttonDown{};
    std::array<bool, kMouseButtonCount> _buttonUp{};

    Vector2 _mousePosition;
    Vector2 _mouseFrameStart;
    Vector2 _mouseDelta;
    Vector2 _scroll;
    bool _hasMousePosition = false;
    bool _mousePresent = true;
    bool _touchSupported = false;

    std::vector<TouchState> _touchStates;  // every live touch, in order of beginning
    std::vector<Touch> _touches;           // what the frame reports
    bool _simulateMouseWithTouches = true;
    bool _multiTouchEnabled = true;
    int _mouseFinger = -1;  // finger driving the simulated mouse, -1 none

    std::string _inputString;

    std::vector<KeyboardAxis> _keyboardAxes;
    std::map<std::string, float, std::less<>> _virtualAxes;
    mutable std::vector<std::string> _warnedAxes;

    long long _processedFrame = 0;
};

}  // namespace engine
