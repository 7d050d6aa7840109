/*
 * Starts the delay in OnEnable rather than at creation, so each new showing is timed afresh.
 */
#include "game/battle/DestroyObject.h"

#include "engine/core/GameObject.h"

namespace toyfront {

void DestroyObject::OnEnable() {
    if (isNeedDeactivate)
        Invoke([this] { gameObject()->SetActive(false); }, delay);
    else
        engine::Object::Destroy(gameObject(), delay);
}

}  // namespace toyfront
