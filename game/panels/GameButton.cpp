#include "game/panels/GameButton.h"

namespace toyfront {

// Each action is copied before it runs: it may replace itself or destroy the button.
void GameButton::OnPointerDown(const engine::PointerEventData&) {
    if (auto action = onPointerDown) action();
}

void GameButton::OnPointerUp(const engine::PointerEventData&) {
    if (auto action = onPointerUp) action();
}

void GameButton::OnPointerEnter(const engine::PointerEventData&) {
    if (auto action = onPointerEnter) action();
}

}  // namespace toyfront
