/*
 * Drains SDL's queue once per pass of the window loop and hands each event on as engine input, a
 * Screen update, a pause change or a stop. Pump calls Handle for each event, and Handle converts
 * positions with ToPixels, keys with MapKey and touches with Finger before feeding the input
 * system. The state kept between events is the closed flag, the paused flag and the table of
 * fingers now down. UpdateScreen has to run once before the first frame, because the constructor
 * does not report the window's size.
 */
#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventPump_impl.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

namespace {
// SDL numbers the buttons left 1, middle 2, right 3, while the engine wants left 0, right 1,
// middle 2, so subtracting one would swap right and middle. Handle feeds no press for -1.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

// SDL2 keeps ASCII key symbols for printable keys, which is what KeyCode uses too.
KeyCode SdlEventPump::MapKey(SDL_Keycode k) {
    // These two ranges are cast straight across, so KeyCode has to keep the ASCII values for a to
    // z and 0 to 9; 'a' is 97 on both sides.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the Android back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_1:
            return KeyCode::Keypad1;
        case SDLK_KP_2:
            return KeyCode::Keypad2;
        case SDLK_KP_3:
            return KeyCode::Keypad3;
        case SDLK_KP_4:
            return KeyCode::Keypad4;
        case SDLK_KP_5:
            return KeyCode::Keypad5;
        case SDLK_KP_6:
            return KeyCode::Keypad6;
        case SDLK_KP_7:
            return KeyCode::Keypad7;
        case SDLK_KP_8:
            return KeyCode::Keypad8;
        case SDLK_KP_9:
            return KeyCode::Keypad9;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_MENU:
            return KeyCode::Menu;
        default:
            break;
    }
    // Both sides number the function keys without gaps, so an offset is enough: F3 is two past
    // SDLK_F1 and becomes KeyCode::F1 + 2. Inserting a value between F1 and F12 in KeyCode would
    // break this.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

// The runtime, window and hooks are held by reference and have to outlive the pump. Looking up the
// input system here also creates it before the first frame, not in the middle of one.
SdlEventPump::SdlEventPump(Runtime& rt, SdlWindow& window, const SdlFrameLoop::GraphicsHooks& hooks)
    : _rt(rt), _window(window), _hooks(hooks), _input(rt.GetSystem<InputSystem>()) {}

void SdlEventPump::UpdateScreen() {
    // Screen is updated before the hook runs, so a renderer that reads Screen while resizing its
    // targets sees the new size.
    Screen::SetMetrics(_window.drawableWidth(), _window.drawableHeight(), _window.dpi(),
                       _window.fullscreen());
    if (_hooks.resized) _hooks.resized(_window);
}

bool SdlEventPump::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // The closed flag is not reset, so once a close has arrived each later call returns false too.
    // Events queued behind the close are still handled first.
    return !_closed;
}

void SdlEventPump::Pause(bool paused) {
    // Minimising a window can bring both a focus loss and a minimise event; the second finds the
    // flag already set and the hooks run once. The flag is shared by window and background events,
    // so the first resuming event ends the pause.
    if (paused == _paused) return;
    _paused = paused;
    _rt.NotifyApplicationPause(paused);
}

Vector2 SdlEventPump::ToPixels(float x, float y) const {
    // At least 1, so a window that reports no size cannot cause a division by zero.
    const float ww = static_cast<float>(std::max(1, _window.windowWidth()));
    const float wh = static_cast<float>(std::max(1, _window.windowHeight()));
    const float dw = static_cast<float>(_window.drawableWidth()),
                dh = static_cast<float>(_window.drawableHeight());
    // Scales by drawable over window size, then flips y. With a 1280 x 720 window on a 2560 x 1440
    // drawable, (320, 180) becomes (640, 1440 - 360) = (640, 1080).
    return Vector2(x * dw / ww, dh - y * dh / wh);
}

// Returns the small number that stands for an SDL finger id while that finger is down. An unknown
// id gets a number only when create is set, otherwise -1.
int SdlEventPump::Finger(SDL_FingerID id, bool create) {
    auto it = _fingers.find(id);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    // The lowest number no finger down holds, as phones number touches.
    int n = 0;
    for (;;) {
        bool used = false;
        // Starts again from 0 for each new finger: with 0 and 1 down and 0 lifted, the next finger
        // gets 0 while the other keeps 1. The search ends, as n fingers can hold at most n
        // numbers.
        for (auto& [k, v] : _fingers) used = used || v == n;
        if (!used) break;
        ++n;
    }
    _fingers[id] = n;
    return n;
}

void SdlEventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _closed = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false);
            break;
        case SDL_WINDOWEVENT:
            // Events of another SDL window in the process must not pause, resize or close this
            // one.
            if (e.window.windowID != _window.id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A key released while another window has the focus sends no key-up here, so
                    // input is told of the loss, and before the pause hooks run.
                    _input.FeedFocusLost();
                    Pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Pause(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Pause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Moving to another display can change the dpi and the drawable size while the
                // size in window units stays the same.
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    UpdateScreen();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _closed = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            // Repeats are left out, or holding the key would flip the mode back and forth. The key
            // press is not swallowed: it still reaches the input system below as F11, Return or
            // KeypadEnter.
            if (down && !e.key.repeat &&
                (sym == SDLK_F11 ||
                 ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
                _window.ToggleFullscreen();
                // Done at once rather than waiting for SDL's size event, so the rest of this batch
                // is converted with Screen already up to date.
                UpdateScreen();
            }
            // Input sees one down and one up per press. Repeated characters for text fields still
            // arrive, through SDL_TEXTINPUT.
            if (e.key.repeat) break;
            const KeyCode k = MapKey(sym);
            if (k != KeyCode::None) _input.FeedKey(k, down);
            if (k != KeyCode::None && down && keyDown) keyDown(static_cast<int>(k));
            break;
        }
        case SDL_TEXTINPUT:
            _input.FeedText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            _input.FeedMousePosition(
                ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position goes in before the button, so a press counts where it happened even
            // when no motion event came first.
            _input.FeedMousePosition(
                ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            const int b = MouseButton(e.button.button);
            if (b >= 0) _input.FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL marks the wheel as flipped when the system reverses scrolling; undoing it gives
            // the same sign on both settings, so a flipped 1.5 is fed as -1.5.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            _input.FeedScroll(Vector2(e.wheel.preciseX * flip, e.wheel.preciseY * flip));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Finger positions are normalised to the window.
            const Vector2 p(e.tfinger.x * static_cast<float>(_window.drawableWidth()),
                            (1.0f - e.tfinger.y) * static_cast<float>(_window.drawableHeight()));
            if (e.type == SDL_FINGERDOWN) {
                _input.FeedTouch(Finger(e.tfinger.fingerId, true), TouchPhase::Began, p);
            } else if (e.type == SDL_FINGERMOTION) {
                const int f = Finger(e.tfinger.fingerId, false);
                // A finger whose press was not seen here has no number, and its motion is dropped
                // rather than fed as a touch without a beginning.
                if (f >= 0) _input.FeedTouch(f, TouchPhase::Moved, p);
            } else {
                const int f = Finger(e.tfinger.fingerId, false);
                if (f >= 0) _input.FeedTouch(f, TouchPhase::Ended, p);
                // Erased only after the lookup, so Ended carries the number that Began used; after
                // this the number is free for the next finger.
                _fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
