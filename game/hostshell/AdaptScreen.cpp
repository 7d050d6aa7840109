/*
 * Requests the channel record on start and insets the frame by its safeSize; ApplyInset is static
 * so others can use the same rule.
 */
#include "game/hostshell/AdaptScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

void AdaptScreen::ApplyInset(engine::RectTransform& rt, int safeSize, bool portrait) {
    const float s = static_cast<float>(safeSize);
    if (portrait) {
        // The cut-out is at the top: the frame's top edge comes down by the inset.
        rt.setOffsetMax({0, -s});
        // Both corners are written, so applying a new inset replaces the old one instead of adding
        // to it.
        rt.setOffsetMin({0, 0});
    } else {
        // A stretched frame with safeSize 60 ends up 120 narrower than its parent, 60 on either
        // side.
        rt.setOffsetMax({-s, 0});
        rt.setOffsetMin({s, 0});
    }
}

void AdaptScreen::Start() {
    engine::Ref<AdaptScreen> self(this);
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([self](const ChannelObj& channel) {
                                 if (AdaptScreen* a = self.get()) a->Apply(channel.safeSize());
                             }));
}

void AdaptScreen::Apply(int safeSize) {
    engine::RectTransform* rt = frame.get();
    if (!rt) rt = engine::RectTransform::Require(gameObject());
    ApplyInset(*rt, safeSize, IsPortrait);
    if (IsPortrait)
        hight = safeSize;
    else
        width = safeSize;
}

}  // namespace toyfront
