#pragma once
// The side choice (menu 0): one element per side with its flag and name.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace toyfront {

class ChooseSideUIElement;

class ChooseSideMenu : public engine::Behaviour {
public:
    std::vector<engine::Ref<ChooseSideUIElement>> elements;

    void SetStartInfo();
    void UpdateInfo() {}
    void Start() override { SetStartInfo(); }
};

}  // namespace toyfront
