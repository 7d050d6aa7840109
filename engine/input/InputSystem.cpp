/*
 * Turns queued device events into one stable snapshot per frame of keys, buttons, pointer,
 * touches, text and axes. Feeds append to _queue; OnFrameBegin or the first device read of a frame
 * runs ProcessFrame once, which clears the old edges, applies the queue in order and then derives
 * touch deltas, the simulated mouse and the smoothed axes. Events flip a key or button at most
 * once per pass, and what comes after waits in the queue for the next one, so a quick tap still
 * shows both its press and its release. Virtual axes bypass the queue and are merged in when an
 * axis is read. Nothing here locks, so feeding and reading belong on one thread.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

// What one frame's pass over the queue remembers: which keys, buttons and fingers already changed
// (a second change waits for the next frame), and the events that wait.
struct InputSystem::FrameScratch {
    std::array<bool, kKeyCodeCount> keyBlocked{};
    std::array<bool, kMouseButtonCount> buttonBlocked{};
    // A list, not a flag array, because finger ids are arbitrary integers with no fixed range.
    std::vector<int> fingerBlocked;
    // Kept in arrival order; it becomes the head of the next pass's queue, ahead of anything fed
    // later.
    std::vector<Event> carry;

    bool FingerBlocked(int id) const {
        return std::find(fingerBlocked.begin(), fingerBlocked.end(), id) != fingerBlocked.end();
    }
};

namespace {

// Steps without overshooting: from 0.5 towards 1 with a step of 0.25 it gives 0.75, then exactly
// 1, so a value at rest does not jitter around its target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool IsEnded(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

// FindKeyboardAxis picks these by index, so the horizontal axis must stay first and the vertical
// one second.
InputSystem::InputSystem() {
    _keyboardAxes.push_back({KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D});
    _keyboardAxes.push_back({KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W});
    // Created in the middle of a frame, the first pass belongs to the next frame.
    if (Runtime::TryCurrent()) _processedFrame = Time::frameCount();
}

bool InputSystem::ValidKey(KeyCode key) {
    return IsKnownKeyCode(static_cast<int>(key));
}

// ---- feeding -------------------------------------------------------------------------------

void InputSystem::FeedKey(KeyCode key, bool down) {
    // Apply indexes the key arrays with this code unchecked, so unknown codes have to be stopped
    // here.
    if (!ValidKey(key)) {
        Log::Debug("input: ignored unknown key code ", static_cast<int>(key));
        return;
    }
    _queue.push_back({EventKind::Key, static_cast<int>(key), down, TouchPhase::Began, {}, {}});
}

void InputSystem::FeedMouseButton(int button, bool down) {
    // The same guard for the button arrays, which Apply also indexes without a check.
    if (button < 0 || button >= kMouseButtonCount) {
        Log::Debug("input: ignored mouse button ", button);
        return;
    }
    _queue.push_back({EventKind::MouseButton, button, down, TouchPhase::Began, {}, {}});
}

void InputSystem::FeedMousePosition(Vector2 pixels) {
    // A NaN or infinity would spread through the subtractions into the frame's deltas.
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    _queue.push_back({EventKind::MousePosition, 0, false, TouchPhase::Began, pixels, {}});
}

void InputSystem::FeedScroll(Vector2 notches) {
    if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
    _queue.push_back({EventKind::Scroll, 0, false, TouchPhase::Began, notches, {}});
}

void InputSystem::FeedTouch(int fingerId, TouchPhase phase, Vector2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    _queue.push_back({EventKind::Touch, fingerId, false, phase, pixels, {}});
}

void InputSystem::FeedText(std::string_view utf8) {
    if (utf8.empty()) return;
    // The text is copied because the caller's view need not outlive this call, while the event
    // waits for a frame pass.
    _queue.push_back({EventKind::Text, 0, false, TouchPhase::Began, {}, std::string(utf8)});
}

// Takes effect immediately, not through the queue, so it can change in the middle of a frame.
void InputSystem::FeedDevicePresence(bool mousePresent, bool touchSupported) {
    _mousePresent = mousePresent;
    _touchSupported = touchSupported;
}

// Queued like any other event, so input fed before the loss is applied first and the releases
// follow it.
void InputSystem::FeedFocusLost() {
    _queue.push_back({EventKind::FocusLost, 0, false, TouchPhase::Began, {}, {}});
}

// ---- the frame pass ------------------------------------------------------------------------

void InputSystem::OnFrameBegin() {
    // Does nothing if an earlier read already ran this frame's pass.
    EnsureFrame();
}

void InputSystem::EnsureFrame() const {
    Runtime* rt = Runtime::TryCurrent();
    // Outside a frame no pass runs: reads answer from the last snapshot and fed events stay
    // queued.
    if (!rt || !rt->inFrame()) return;
    const long long frame = Time::frameCount();
    if (frame == _processedFrame) return;
    // Reads are const for their callers; the first read of a frame still has to see the frame.
    auto* self = const_cast<InputSystem*>(this);
    // Marked before the work starts, so a read reached during the pass returns at the check above
    // instead of starting a second one.
    self->_processedFrame = frame;
    self->ProcessFrame();
}

// Only the edges and per-frame sums are cleared; the held arrays carry over from frame to frame.
void InputSystem::ProcessFrame() {
    _keyDown.fill(false);
    _keyUp.fill(false);
    _buttonDown.fill(false);
    _buttonUp.fill(false);
    _scroll = Vector2();
    _inputString.clear();

    // An ended touch stays listed for the frame it ended in and goes here, before the queue is
    // applied, so that a waiting Began of the same finger finds its id free.
    std::erase_if(_touchStates, [](const TouchState& s) { return IsEnded(s.touch.phase); });
    // Survivors start as still; only events of this pass turn them into Moved, Ended or Canceled.
    // This is also what limits Began to a single frame.
    for (TouchState& s : _touchStates) {
        s.frameStartPosition = s.touch.position;
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = Vector2();
        s.touch.deltaTime = 0.f;
        s.changedThisFrame = false;
    }
    _mouseFrameStart = _mousePosition;

    FrameScratch f;
    std::vector<Event> queue;
    // Taking the queue into a local leaves _queue free to receive the carried events below.
    queue.swap(_queue);
    for (const Event& e : queue) Apply(e, f);
    _queue = std::move(f.carry);

    const double now = Time::unscaledTimeAsDouble();
    _touches.clear();
    for (TouchState& s : _touchStates) {
        // Measured from the start of the frame, so several moves add up: x going 10, 14, 20 in one
        // pass gives a delta of 10.
        s.touch.deltaPosition = s.touch.position - s.frameStartPosition;
        // deltaTime spans the time since the previous change: a finger that lands at 1.00 s, rests
        // and moves at 1.05 s reports 0.05. A new touch is left out because its clock started when
        // it began.
        if (s.changedThisFrame && s.touch.phase != TouchPhase::Began && s.touch.deltaPosition != Vector2()) {
            s.touch.deltaTime = static_cast<float>(now - s.lastChangeTime);
            s.lastChangeTime = now;
        }
        // With multi-touch off only the first tracked finger is published; the others are still
        // tracked, so their state is right if the setting is turned on.
        if (_multiTouchEnabled || _touches.empty()) _touches.push_back(s.touch);
    }
    // Needs the final touch positions, and may move both the pointer and its frame start, so it
    // has to run before the mouse delta is taken.
    UpdateMouseFromTouches();
    _mouseDelta = _mousePosition - _mouseFrameStart;

    UpdateKeyboardAxes(Time::unscaledDeltaTime());
}

void InputSystem::Apply(const Event& e, FrameScratch& f) {
    switch (e.kind) {
        case EventKind::Key: {
            const int k = e.code;
            // Once a key has changed, every later event for it waits, which preserves order. Down,
            // up, down fed in one frame shows down now, up next frame and down in the third.
            if (f.keyBlocked[k]) {
                f.carry.push_back(e);
                return;
            }
            if (_keyHeld[k] == e.down) return;  // auto-repeat, or a release we never saw pressed
            _keyHeld[k] = e.down;
            (e.down ? _keyDown : _keyUp)[k] = true;
            // Set only after a real change, so a repeat dropped above does not delay the release
            // that follows it.
            f.keyBlocked[k] = true;
            return;
        }
        case EventKind::MouseButton: {
            const int b = e.code;
            if (f.buttonBlocked[b]) {
                f.carry.push_back(e);
                return;
            }
            if (_buttonHeld[b] == e.down) return;
            _buttonHeld[b] = e.down;
            (e.down ? _buttonDown : _buttonUp)[b] = true;
            f.buttonBlocked[b] = true;
            return;
        }
        case EventKind::MousePosition:
            if (!_hasMousePosition) _mouseFrameStart = e.value;  // no jump from (0, 0) on the first report
            _hasMousePosition = true;
            _mousePosition = e.value;
            return;
        case EventKind::Scroll:
            // Scroll reports within a frame add up, whereas for pointer positions the last one
            // wins.
            _scroll += e.value;
            return;
        case EventKind::Touch:
            ApplyTouch(e, f);
            return;
        case EventKind::Text:
            _inputString += e.text;
            return;
        // Blocked keys are included even when up: after up then down in one frame the press is
        // still waiting, and a release queued behind it keeps the key from staying held. A release
        // with no press before it is dropped by the equality test.
        case EventKind::FocusLost: {
            // Releases go through the same rules, so a key pressed in this very frame still shows
            // its press now and its release next frame.
            for (int k = 0; k < kKeyCodeCount; ++k)
                if (_keyHeld[k] || f.keyBlocked[k])
                    Apply({EventKind::Key, k, false, TouchPhase::Began, {}, {}}, f);
            for (int b = 0; b < kMouseButtonCount; ++b)
                if (_buttonHeld[b] || f.buttonBlocked[b])
                    Apply({EventKind::MouseButton, b, false, TouchPhase::Began, {}, {}}, f);
            // Ids and positions are gathered first, so the touch states are not being walked while
            // the cancels change them.
            std::vector<std::pair<int, Vector2>> fingers;
            for (const TouchState& s : _touchStates) fingers.emplace_back(s.touch.fingerId, s.touch.position);
            for (int id : f.fingerBlocked)
                if (std::none_of(fingers.begin(), fingers.end(), [id](auto& p) { return p.first == id; }))
                    fingers.emplace_back(id, Vector2());
            for (auto& [id, pos] : fingers) {
                // A finger still waiting to begin has no position yet; its cancel takes the last known.
                Vector2 at = pos;
                // There is no break, so the latest waiting event wins: with moves to x = 5 and x =
                // 9 pending, the cancel lands at 9. The value is copied because Apply may grow
                // f.carry.
                for (const Event& c : f.carry)
                    if (c.kind == EventKind::Touch && c.code == id) at = c.value;
                Apply({EventKind::Touch, id, false, TouchPhase::Canceled, at, {}}, f);
            }
            return;
        }
    }
}

// Moves one finger through Began, Moved or Stationary, then Ended or Canceled. Began and the end
// each need a frame of their own, so an event that would overwrite either is carried together with
// all later events of that finger.
void InputSystem::ApplyTouch(const Event& e, FrameScratch& f) {
    const int id = e.code;
    auto block = [&] {
        if (!f.FingerBlocked(id)) f.fingerBlocked.push_back(id);
        f.carry.push_back(e);
    };
    // Even a plain move must wait here, or it would overtake an earlier event already carried.
    if (f.FingerBlocked(id)) {
        f.carry.push_back(e);
        return;
    }
    auto it = std::find_if(_touchStates.begin(), _touchStates.end(),
                           [id](const TouchState& s) { return s.touch.fingerId == id; });
    // Points into the vector, so it must not be used after the push_back below; that branch
    // returns at once.
    TouchState* s = it == _touchStates.end() ? nullptr : &*it;

    TouchPhase phase = e.phase;
    if (phase == TouchPhase::Began) {
        if (s && IsEnded(s->touch.phase)) {
            block();  // the same finger again: the new touch begins next frame
            return;
        }
        if (!s) {
            TouchState n;
            n.touch.fingerId = id;
            n.touch.phase = TouchPhase::Began;
            n.touch.position = e.value;
            n.frameStartPosition = e.value;
            // Starting point for the first deltaTime this touch reports.
            n.lastChangeTime = Time::unscaledTimeAsDouble();
            n.changedThisFrame = true;
            _touchStates.push_back(n);
            return;
        }
        phase = TouchPhase::Moved;  // a repeated Began of a finger that is down
    }
    // Also reached when a focus loss cancels a finger that already ended in this pass.
    if (!s || IsEnded(s->touch.phase)) {
        Log::Debug("input: ignored touch event for finger ", id, " that is not down");
        return;
    }
    // Survivors were reset to Stationary before the queue ran, so Began here means begun in this
    // pass.
    const bool beganNow = s->touch.phase == TouchPhase::Began;
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        if (e.value == s->touch.position) return;
        // Began at (5, 5) then a move to (8, 5) in one frame shows (5, 5) first, and next frame
        // Moved with a delta of (3, 0).
        if (beganNow) {
            block();  // keep the began position for the frame it began
            return;
        }
        s->touch.position = e.value;
        // Moves do not block the finger, so further moves, or the end, can still be applied in
        // this pass.
        s->touch.phase = TouchPhase::Moved;
        s->changedThisFrame = true;
        return;
    }
    // Ended or Canceled.
    if (beganNow) {
        block();  // a tap shorter than a frame: Began now, Ended next frame
        return;
    }
    // The end position counts too, so the last stretch of the movement appears in this frame's
    // delta.
    s->touch.position = e.value;
    s->touch.phase = phase;
    s->changedThisFrame = true;
}

// Lets one finger at a time drive the pointer and button 0; a negative _mouseFinger means none
// does. It searches _touchStates, not the published list, so the multi-touch setting does not
// affect it.
void InputSystem::UpdateMouseFromTouches() {
    if (!_simulateMouseWithTouches) {
        _mouseFinger = -1;
        return;
    }
    if (_mouseFinger < 0) {
        // Only a finger that lands this frame is adopted. When the driving finger lifts, another
        // one already resting on the screen does not take over.
        for (const TouchState& s : _touchStates)
            if (s.touch.phase == TouchPhase::Began) {
                _mouseFinger = s.touch.fingerId;
                _mousePosition = s.touch.position;
                _mouseFrameStart = s.touch.position;  // a finger lands; the pointer does not travel
                _hasMousePosition = true;
                // If the button is already held, the finger adds no second press edge.
                if (!_buttonHeld[0]) {
                    _buttonHeld[0] = true;
                    _buttonDown[0] = true;
                }
                break;
            }
        return;
    }
    auto it = std::find_if(_touchStates.begin(), _touchStates.end(),
                           [this](const TouchState& s) { return s.touch.fingerId == _mouseFinger; });
    if (it == _touchStates.end()) {
        _mouseFinger = -1;
        return;
    }
    _mousePosition = it->touch.position;
    if (IsEnded(it->touch.phase)) {
        // If a mouse event has already released the button, no second release edge is raised.
        if (_buttonHeld[0] && !_buttonDown[0]) {
            _buttonHeld[0] = false;
            _buttonUp[0] = true;
        }
        _mouseFinger = -1;
    }
}

void InputSystem::UpdateKeyboardAxes(float dt) {
    for (KeyboardAxis& a : _keyboardAxes) {
        const float target = RawKeyboardAxis(a);
        // With a value of 0.5 and a target of -1 the product is negative, so the value drops to 0
        // and then moves towards -1.
        if (target * a.value < 0.f) a.value = 0.f;  // snap: reversing starts from the centre
        // A zero target means no key, or both directions at once; either way the value falls back
        // at the gravity rate.
        const float rate = target != 0.f ? kAxisSensitivity : kAxisGravity;
        a.value = MoveTowards(a.value, target, rate * dt);
    }
}

// ---- reading -------------------------------------------------------------------------------

bool InputSystem::GetKey(KeyCode key) const {
    EnsureFrame();
    // The validity test comes first, so an unknown code answers false without touching the array.
    return ValidKey(key) && _keyHeld[static_cast<int>(key)];
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    EnsureFrame();
    return ValidKey(key) && _keyDown[static_cast<int>(key)];
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    EnsureFrame();
    return ValidKey(key) && _keyUp[static_cast<int>(key)];
}
// Mouse buttons count as keys here and in anyKeyDown().
bool InputSystem::anyKey() const {
    EnsureFrame();
    return std::find(_keyHeld.begin(), _keyHeld.end(), true) != _keyHeld.end() ||
           std::find(_buttonHeld.begin(), _buttonHeld.end(), true) != _buttonHeld.end();
}
bool InputSystem::anyKeyDown() const {
    EnsureFrame();
    return std::find(_keyDown.begin(), _keyDown.end(), true) != _keyDown.end() ||
           std::find(_buttonDown.begin(), _buttonDown.end(), true) != _buttonDown.end();
}

bool InputSystem::GetMouseButton(int button) const {
    EnsureFrame();
    return button >= 0 && button < kMouseButtonCount && _buttonHeld[button];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    EnsureFrame();
    return button >= 0 && button < kMouseButtonCount && _buttonDown[button];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    EnsureFrame();
    return button >= 0 && button < kMouseButtonCount && _buttonUp[button];
}
Vector3 InputSystem::mousePosition() const {
    EnsureFrame();
    return Vector3(_mousePosition.x, _mousePosition.y, 0.f);
}
Vector2 InputSystem::mousePositionDelta() const {
    EnsureFrame();
    return _mouseDelta;
}
Vector2 InputSystem::mouseScrollDelta() const {
    EnsureFrame();
    return _scroll;
}

// The index is a position in this frame's list, not a finger id, and can shift as other touches
// end; use fingerId to follow one finger.
Touch InputSystem::GetTouch(int index) const {
    EnsureFrame();
    if (index < 0 || index >= static_cast<int>(_touches.size())) {
        Log::Warning("input: GetTouch(", index, ") with ", _touches.size(), " touches");
        return Touch{};
    }
    return _touches[static_cast<std::size_t>(index)];
}

// ---- axes ----------------------------------------------------------------------------------

float InputSystem::RawKeyboardAxis(const KeyboardAxis& a) const {
    auto held = [this](KeyCode k) { return _keyHeld[static_cast<int>(k)]; };
    float v = 0.f;
    // Two keys for the same direction count once, and opposite directions cancel to 0.
    if (held(a.positiveA) || held(a.positiveB)) v += 1.f;
    if (held(a.negativeA) || held(a.negativeB)) v -= 1.f;
    return v;
}

const InputSystem::KeyboardAxis* InputSystem::FindKeyboardAxis(std::string_view name) const {
    if (name == "Horizontal") return &_keyboardAxes[0];
    if (name == "Vertical") return &_keyboardAxes[1];
    return nullptr;
}

// The larger magnitude wins and a tie goes to the device: device 0.5 with virtual -0.8 gives -0.8,
// while device -0.5 with virtual 0.5 gives -0.5.
float InputSystem::Combine(float fromDevice, std::string_view name) const {
    auto it = _virtualAxes.find(name);
    if (it == _virtualAxes.end()) return fromDevice;
    return std::fabs(it->second) > std::fabs(fromDevice) ? it->second : fromDevice;
}

// Only keyboard axes are smoothed; other names fall through to the raw value. The dead zone is
// applied before Combine, so a small virtual value is not cut off.
float InputSystem::GetAxis(std::string_view name) const {
    EnsureFrame();
    if (const KeyboardAxis* a = FindKeyboardAxis(name))
        return Combine(std::fabs(a->value) < kAxisDead ? 0.f : a->value, name);
    return GetAxisRaw(name);
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    EnsureFrame();
    if (const KeyboardAxis* a = FindKeyboardAxis(name)) return Combine(RawKeyboardAxis(*a), name);
    if (name == "Mouse X") return Combine(_mouseDelta.x * kMouseAxisSensitivity, name);
    if (name == "Mouse Y") return Combine(_mouseDelta.y * kMouseAxisSensitivity, name);
    if (name == "Mouse ScrollWheel") return Combine(_scroll.y * kMouseAxisSensitivity, name);
    // Any other name is valid once it has been set as a virtual axis.
    auto it = _virtualAxes.find(name);
    if (it != _virtualAxes.end()) return it->second;
    // Each unknown name is warned about once, since axes tend to be read every frame.
    if (std::find(_warnedAxes.begin(), _warnedAxes.end(), name) == _warnedAxes.end()) {
        _warnedAxes.emplace_back(name);
        Log::Warning("input: no axis named '", name, "'");
    }
    return 0.f;
}

// The value is not clamped and persists across frames until it is set again or cleared.
void InputSystem::SetVirtualAxis(std::string_view name, float value) {
    // An infinity would win each comparison in Combine, and a NaN would make them meaningless.
    if (!std::isfinite(value)) {
        Log::Warning("input: virtual axis '", name, "' set to a non-finite value; cleared");
        ClearVirtualAxis(name);
        return;
    }
    auto it = _virtualAxes.find(name);
    if (it == _virtualAxes.end())
        _virtualAxes.emplace(std::string(name), value);
    else
        it->second = value;
}

void InputSystem::ClearVirtualAxis(std::string_view name) {
    auto it = _virtualAxes.find(name);
    if (it != _virtualAxes.end()) _virtualAxes.erase(it);
}

// Needs no EnsureFrame, because the frame pass does not change virtual axes.
bool InputSystem::HasVirtualAxis(std::string_view name) const {
    return _virtualAxes.find(name) != _virtualAxes.end();
}

// Clears only the smoothed values: a key still held makes its axis climb again from 0 at the next
// pass, and raw and virtual values are unaffected.
void InputSystem::ResetInputAxes() {
    for (KeyboardAxis& a : _keyboardAxes) a.value = 0.f;
}

}  // namespace engine
