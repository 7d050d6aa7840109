#pragma once
// An opacity group: its alpha multiplies the alpha of every graphic below it (groups nest by
// multiplying), interactable=false makes every widget below it refuse input (they still catch the
// pointer, so a click on them goes nowhere), and blocksRaycasts=false lets the pointer pass
// through everything below it to what lies underneath. ignoreParentGroups starts afresh from this
// group. A disabled group has no effect.
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    // Clamped to [0, 1]; tweens fade panels through it.
    float alpha() const { return _alpha; }
    void setAlpha(float value);
    bool interactable() const { return _interactable; }
    void setInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void setBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void setIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // What the groups at and above an object add up to.
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
