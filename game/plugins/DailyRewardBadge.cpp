/*
 * Lights the dot while the shared script reports a collectable reward, and puts it out when no
 * script exists.
 */
#include "game/plugins/DailyRewardBadge.h"

#include "engine/core/GameObject.h"
#include "game/plugins/DailyRewardScript.h"

namespace toyfront {

void DailyRewardBadge::RunMethod() {
    engine::GameObject* d = dot.get();
    DailyRewardScript* script = DailyRewardScript::instance();
    if (d) d->SetActive(script && script->IsRewardAvailable());
}

}  // namespace toyfront
