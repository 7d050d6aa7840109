/*
 * Shows a text in a box and starts a coroutine that hides it again; hideTimer holds the pending
 * wait, which both Show and Hide cancel first.
 */
#include "game/achievements/Poppup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace toyfront {

void Poppup::Show(const std::string& text) {
    if (engine::Text* t = messageText.get()) t->setText(text);
    if (engine::GameObject* box = poppupGO.get()) box->SetActive(true);
    KillHideTimer();
    hideTimer = StartCoroutine(HideLater());
}

void Poppup::Hide() {
    KillHideTimer();
    if (engine::GameObject* box = poppupGO.get()) box->SetActive(false);
}

void Poppup::KillHideTimer() {
    if (hideTimer) StopCoroutine(hideTimer);
    hideTimer = {};
}

bool Poppup::shown() const {
    engine::GameObject* box = poppupGO.get();
    return box && box->activeSelf();
}

std::string Poppup::text() const {
    engine::Text* t = messageText.get();
    return t ? t->text() : std::string();
}

engine::Coroutine Poppup::HideLater() {
    co_await engine::WaitForSecondsRealtime(autoHideTime);
    // Cleared before Hide, so that KillHideTimer finds no handle and does not try to stop the
    // coroutine that is running this very line.
    hideTimer = {};
    Hide();
}

}  // namespace toyfront
