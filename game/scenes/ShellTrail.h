#pragma once
// The smoke trail of a pooled shell: each launch starts a fresh trail, so the last flight's smoke
// does not reappear at the muzzle when the shell is fired again.
#include "engine/core/Behaviour.h"

namespace toyfront {

class ShellTrail : public engine::Behaviour {
public:
    void OnEnable() override;
};

}  // namespace toyfront
