/*
 * Keeps a single manager in charge of the static language and of the scene-load hook that applies
 * it. In Awake the first instance claims isLoad, reads the system language and subscribes;
 * OnDestroy gives up the hook and the claim, so a later manager can take over.
 */
#include "game/panels/LanguageManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "game/panels/LanguageImageComponent.h"
#include "game/panels/LanguageTextComponent.h"

namespace toyfront {

Language LanguageManager::FromSystemLanguage(engine::SystemLanguage language) {
    return engine::IsChinese(language) ? Language::Chinese : Language::English;
}

engine::GameObject* LanguageManager::Create() {
    engine::GameObject* go = engine::GameObject::Create("LanguageManager");
    go->AddComponent<LanguageManager>();
    return go;
}

void LanguageManager::Awake() {
    if (isLoad) {
        engine::Object::Destroy(gameObject());
        return;
    }
    isLoad = true;
    _inCharge = true;
    engine::Object::DontDestroyOnLoad(gameObject());
    mLanguage = FromSystemLanguage(engine::Application::systemLanguage());
    _sceneLoaded = engine::SceneManager::sceneLoaded() += [](const engine::Scene&) { ChangLanguge(); };
}

void LanguageManager::OnDestroy() {
    // A copy turned away in Awake never sets _inCharge, so its destruction neither removes the
    // hook nor clears isLoad while the first manager is still at work.
    if (!_inCharge) return;
    engine::SceneManager::sceneLoaded() -= _sceneLoaded;
    isLoad = false;
}

void LanguageManager::ChangLanguge() {
    engine::Log::Info(LanguageName(mLanguage), "=======================");
    for (LanguageImageComponent* c : engine::Object::FindObjectsOfType<LanguageImageComponent>(true))
        c->ChangLanguage(mLanguage);
    for (LanguageTextComponent* c : engine::Object::FindObjectsOfType<LanguageTextComponent>(true))
        c->ChangLanguage(mLanguage);
}

}  // namespace toyfront
