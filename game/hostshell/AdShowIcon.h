#pragma once
// An advert icon that exists only on channels that show advert icons: when it starts it asks for
// the channel record, and the answer activates or deactivates every live AdShowIcon by showAdIcon.
#include "engine/core/Behaviour.h"
#include "game/hostshell/HostCallbacks.h"

namespace toyfront {

class AdShowIcon final : public engine::Behaviour {
public:
    void Start() override;
    // The one listener every AdShowIcon registers.
    static const ChannelCallback& Listener();
};

}  // namespace toyfront
