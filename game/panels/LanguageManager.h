#pragma once
// Decides the language once per run, from the device's system language (which the --lang option
// overrides, see engine::Application::systemLanguage), and re-applies it to the language-switching
// texts and pictures after every scene load. Put one on a start-up object of the first scene; a
// later copy destroys its object, so the language stays as the first manager set it.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/SystemLanguage.h"
#include "game/panels/Language.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class LanguageManager final : public engine::Behaviour {
public:
    // The current language; every part of the game reads it.
    static inline Language mLanguage = Language::English;
    // A manager has taken charge (cleared again when that manager is destroyed, with its runtime).
    static inline bool isLoad = false;

    // Chinese for Chinese of any script, English for everything else.
    static Language FromSystemLanguage(engine::SystemLanguage language);

    // An object carrying a manager, for the start of the game.
    static engine::GameObject* Create();

    void Awake() override;
    void OnDestroy() override;

    // Logs the language and calls ChangLanguage(mLanguage) on every LanguageImageComponent and
    // then every LanguageTextComponent, on inactive objects too. 3D texts apply the language
    // themselves when they are enabled.
    static void ChangLanguge();

private:
    bool _inCharge = false;
    engine::EventHandle _sceneLoaded;
};

}  // namespace toyfront
