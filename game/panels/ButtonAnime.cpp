/*
 * Tweens a button between its resting scale, recorded in Start, and an enlarged one; both targets
 * derive from that record, so repeated enters and presses never compound.
 */
#include "game/panels/ButtonAnime.h"

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace toyfront {

void ButtonAnime::Start() {
    BaseScale = transform()->localScale();
}

void ButtonAnime::ScaleTo(const engine::Vector3& scale) {
    _tween.Kill();
    _tween = engine::DOScale(transform(), scale, btnTime).SetEase(engine::Ease::OutBounce).SetUpdate(true);
}

void ButtonAnime::OnPointerEnter(const engine::PointerEventData&) {
    ScaleTo(BaseScale * Rate);
}

void ButtonAnime::OnPointerDown(const engine::PointerEventData&) {
    ScaleTo(BaseScale * Rate);
}

void ButtonAnime::OnPointerExit(const engine::PointerEventData&) {
    ScaleTo(BaseScale);
}

// Shrinks on release even with the pointer still over the button.
void ButtonAnime::OnPointerUp(const engine::PointerEventData&) {
    ScaleTo(BaseScale);
}

}  // namespace toyfront
