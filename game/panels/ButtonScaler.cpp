#include "game/panels/ButtonScaler.h"

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace toyfront {

void ButtonScaler::Start() {
    transform()->setLocalScale(engine::Vector3::one() * minScale);
    // The tween's target is the transform, so it ends with the object.
    engine::DOScale(transform(), maxScale, duration).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace toyfront
