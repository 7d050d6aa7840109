#pragma once
// Hover and press feedback of a panel button: grows to Rate times its resting scale while the
// pointer is over it or holds it, and shrinks back when it leaves or lets go. Runs on the
// unscaled clock, so buttons answer over a paused game. The panel's button pop-in adds one to
// each button it animated.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace toyfront {

class ButtonAnime final : public engine::Behaviour,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    // Scale factor while hovered or pressed.
    float Rate = 1.15f;
    // Seconds of each scale change.
    float btnTime = 0.25f;
    // The button's local scale when the component started.
    engine::Vector3 BaseScale = engine::Vector3::one();

    void Start() override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

private:
    void ScaleTo(const engine::Vector3& scale);
    // One change at a time: a new one replaces the one in flight instead of fighting it.
    engine::Tween _tween;
};

}  // namespace toyfront
