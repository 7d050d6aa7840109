#pragma once
// The side-card entry that exists only on channels with a side card: as AdShowIcon, by
// showSideCard.
#include "engine/core/Behaviour.h"
#include "game/hostshell/HostCallbacks.h"

namespace toyfront {

class AdShowSideBar final : public engine::Behaviour {
public:
    void Start() override;
    static const ChannelCallback& Listener();
};

}  // namespace toyfront
