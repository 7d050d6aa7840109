#include "game/hostshell/AdShowIcon.h"

#include "engine/core/GameObject.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

const ChannelCallback& AdShowIcon::Listener() {
    static const ChannelCallback listener = [](const ChannelObj& channel) {
        // Deactivated icons must come back when a later record allows them: look at inactive ones too.
        for (AdShowIcon* icon : engine::Object::FindObjectsOfType<AdShowIcon>(true))
            icon->gameObject()->SetActive(channel.showAdIcon());
    };
    return listener;
}

void AdShowIcon::Start() {
    ClientIdeSystem::Control("onChannelInfo", Listener());
}

}  // namespace toyfront
