#pragma once
// A screen spot for the host's icon advert without a button of its own: asks the host for its
// icon advert when it starts.
#include "engine/core/Behaviour.h"

namespace toyfront {

class AdShowNotBtnView final : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace toyfront
