/*
 * Deactivates the mask's view object, or does nothing when View holds none.
 */
#include "game/hostshell/TarnADMask.h"

#include "engine/core/GameObject.h"

namespace toyfront {

void TarnADMask::HideView() {
    if (engine::GameObject* v = View.get()) v->SetActive(false);
}

}  // namespace toyfront
