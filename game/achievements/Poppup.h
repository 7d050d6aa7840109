#pragma once
// A small notice box that hides itself after autoHideTime seconds; a new Show during the wait
// restarts it with the new text. The wait runs on the real-time clock, so a notice raised while
// the game is paused or slowed (the end of a battle) still goes away on time.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class Poppup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> poppupGO;
    engine::Ref<engine::Text> messageText;
    float autoHideTime = 2.f;  // seconds
    engine::CoroutineHandle hideTimer;

    void Show(const std::string& text);
    void Hide();
    void KillHideTimer();
    bool shown() const;
    std::string text() const;

private:
    engine::Coroutine HideLater();
};

}  // namespace toyfront
