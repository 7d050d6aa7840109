#pragma once
// Holder of the one notice pop-up of the run. The first controller survives scene loads; one
// that a later scene brings destroys its own object, so the pop-up shown at the end of a battle
// stays up across the way back to the menus.
#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class Poppup;

class PoppupController : public engine::Behaviour {
public:
    static PoppupController* instance;
    Poppup* poppup = nullptr;

    static constexpr const char* kTemplatePath = "UI/Poppup";
    // Registers the pop-up's template (its own canvas above every panel) in the resources.
    static void RegisterTemplate();
    // Creates the pop-up from its template unless the run has one already.
    static void Ensure();

    void TestShow();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace toyfront
