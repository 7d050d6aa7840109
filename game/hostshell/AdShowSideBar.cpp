/*
 * Shows or hides the side bars from the channel record, through one listener shared by them.
 */
#include "game/hostshell/AdShowSideBar.h"

#include "engine/core/GameObject.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

const ChannelCallback& AdShowSideBar::Listener() {
    static const ChannelCallback listener = [](const ChannelObj& channel) {
        // true includes inactive bars, so a later record can bring a hidden one back.
        for (AdShowSideBar* bar : engine::Object::FindObjectsOfType<AdShowSideBar>(true))
            bar->gameObject()->SetActive(channel.showSideCard());
    };
    return listener;
}

void AdShowSideBar::Start() {
    ClientIdeSystem::Control("onChannelInfo", Listener());
}

}  // namespace toyfront
