#pragma once
// Hands the pointer to the objects of the world: a press of the left button (or the first
// finger, which drives it) sends OnMouseDown to the behaviours of the first collider the main
// camera's ray through the pointer meets, and its release sends OnMouseUp to that same object.
// A press that lands on the interface belongs to the interface and reaches no collider.
// One of these lives in a scene whose objects are touched: the spawn zones and the units.
#include "engine/core/Behaviour.h"

namespace toyfront {

class WorldTouchInput : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _pressed = false;
};

}  // namespace toyfront
