/*
 * Runs two pop-in animations as coroutines: each activates its object, sets a scale to zero, waits
 * in real time and then starts a tween. The wait suspends the coroutine, so objects are held
 * through Ref and looked up again afterwards, because they may be destroyed meanwhile.
 */
#include "game/panels/PromotionAnime.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TransformTweens.h"

namespace toyfront {

using engine::Vector3;

engine::Coroutine PromotionAnime::ShowItem(engine::Ref<engine::GameObject> picture) {
    engine::GameObject* go = picture.get();
    if (!go) co_return;
    go->SetActive(true);
    // A picture without children is still activated; it just appears unanimated.
    if (go->transform()->childCount() == 0) co_return;
    engine::Ref<engine::Transform> part(go->transform()->GetChild(0));
    part->setLocalScale(Vector3::zero());
    co_await engine::WaitForSecondsRealtime{0.1f};
    if (!part) co_return;
    engine::DOScale(part.get(), 1.f, 0.3f)
        .SetEase(engine::Ease::InOutBack)
        .SetUpdate(true)
        .OnComplete([part] {
            if (engine::Transform* t = part.get())
                engine::DOLocalRotate(t, Vector3(0, 0, 20), 0.3f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetUpdate(true);
        });
}

engine::Coroutine PromotionAnime::ShowButton(engine::Ref<engine::GameObject> button, float waitSeconds,
                                             float fadeSeconds) {
    engine::GameObject* go = button.get();
    if (!go) co_return;
    go->SetActive(true);
    go->transform()->setLocalScale(Vector3::zero());
    co_await engine::WaitForSecondsRealtime{waitSeconds};
    if (engine::GameObject* b = button.get())
        engine::DOScale(b->transform(), 1.f, fadeSeconds).SetEase(engine::Ease::OutBounce).SetUpdate(true);
}

}  // namespace toyfront
