/*
 * Forwards static input calls to the InputSystem of whichever runtime is current, looking it up
 * afresh on every call, so the facade itself holds no state. Queries and settings resolve through
 * Sys() and fall back to false, zero or a default value when there is no runtime. Feeds resolve
 * through FeedTarget(), which logs the loss because a dropped event cannot be read later.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// The current runtime's system, or null without a runtime (reads then answer "nothing").
InputSystem* Sys() {
    Runtime* rt = Runtime::TryCurrent();
    // GetSystem creates the system on first use, so even a plain read can bring it into being.
    return rt ? &rt->GetSystem<InputSystem>() : nullptr;
}

InputSystem* FeedTarget() {
    InputSystem* s = Sys();
    if (!s) Log::Warning("input: event fed without a runtime; dropped");
    return s;
}

}  // namespace

// A reference cannot express absence, so this goes through Current() instead of the null test the
// other calls rely on.
InputSystem& Input::System() {
    return Runtime::Current().GetSystem<InputSystem>();
}

bool Input::GetKey(KeyCode key) {
    auto* s = Sys();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = Sys();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = Sys();
    return s && s->GetKeyUp(key);
}
bool Input::anyKey() {
    auto* s = Sys();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    auto* s = Sys();
    return s && s->anyKeyDown();
}

bool Input::GetMouseButton(int button) {
    auto* s = Sys();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = Sys();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = Sys();
    return s && s->GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    auto* s = Sys();
    return s ? s->mousePosition() : Vector3();
}
Vector2 Input::mousePositionDelta() {
    auto* s = Sys();
    return s ? s->mousePositionDelta() : Vector2();
}
Vector2 Input::mouseScrollDelta() {
    auto* s = Sys();
    return s ? s->mouseScrollDelta() : Vector2();
}
bool Input::mousePresent() {
    auto* s = Sys();
    return s && s->mousePresent();
}

int Input::touchCount() {
    auto* s = Sys();
    return s ? s->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = Sys();
    if (!s) {
        // touchCount() is 0 without a runtime, so a loop bounded by it does not get here; only an
        // unconditional index does.
        Log::Warning("input: GetTouch without a runtime");
        return Touch{};
    }
    return s->GetTouch(index);
}
bool Input::touchSupported() {
    auto* s = Sys();
    return s && s->touchSupported();
}
bool Input::simulateMouseWithTouches() {
    auto* s = Sys();
    return s && s->simulateMouseWithTouches();
}
// Without a runtime the setting is dropped silently and is not remembered for one created later.
void Input::setSimulateMouseWithTouches(bool on) {
    if (auto* s = Sys()) s->setSimulateMouseWithTouches(on);
}
bool Input::multiTouchEnabled() {
    auto* s = Sys();
    return s && s->multiTouchEnabled();
}
void Input::setMultiTouchEnabled(bool on) {
    if (auto* s = Sys()) s->setMultiTouchEnabled(on);
}

// The view does not own its characters, so text kept beyond the current frame needs a copy.
std::string_view Input::inputString() {
    auto* s = Sys();
    return s ? s->inputString() : std::string_view();
}

float Input::GetAxis(std::string_view name) {
    auto* s = Sys();
    return s ? s->GetAxis(name) : 0.f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto* s = Sys();
    return s ? s->GetAxisRaw(name) : 0.f;
}
// Unlike a feed this is not queued but takes effect at once, and without a runtime it is skipped
// with no warning.
void Input::SetVirtualAxis(std::string_view name, float value) {
    if (auto* s = Sys()) s->SetVirtualAxis(name, value);
}
void Input::ClearVirtualAxis(std::string_view name) {
    if (auto* s = Sys()) s->ClearVirtualAxis(name);
}
bool Input::HasVirtualAxis(std::string_view name) {
    auto* s = Sys();
    return s && s->HasVirtualAxis(name);
}
void Input::ResetInputAxes() {
    if (auto* s = Sys()) s->ResetInputAxes();
}

// The event is only queued: if this frame's pass has already run, GetKey() shows it next frame at
// the earliest.
void Input::FeedKey(KeyCode key, bool down) {
    if (auto* s = FeedTarget()) s->FeedKey(key, down);
}
void Input::FeedMouseButton(int button, bool down) {
    if (auto* s = FeedTarget()) s->FeedMouseButton(button, down);
}
void Input::FeedMousePosition(Vector2 pixels) {
    if (auto* s = FeedTarget()) s->FeedMousePosition(pixels);
}
void Input::FeedScroll(Vector2 notches) {
    if (auto* s = FeedTarget()) s->FeedScroll(notches);
}
void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 pixels) {
    if (auto* s = FeedTarget()) s->FeedTouch(fingerId, phase, pixels);
}
void Input::FeedText(std::string_view utf8) {
    if (auto* s = FeedTarget()) s->FeedText(utf8);
}

}  // namespace engine
