#pragma once
// The advert mask: a view that covers the game while the host shell shows an advert. It hides
// when it starts and again whenever the host sends "abMask".
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class TarnADMask final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> View;

    void Start() override { HideView(); }
    void HideView();
};

}  // namespace toyfront
