/*
 * Stores a box's state and hides its cover, if set, for state 1.
 */
#include "game/panels/GirdItem.h"

#include "engine/core/GameObject.h"

namespace toyfront {

void GirdItem::UpdateState(int newState) {
    state = newState;
    if (engine::GameObject* cover = box.get()) cover->SetActive(state != 1);
}

}  // namespace toyfront
