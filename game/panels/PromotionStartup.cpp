/*
 * Registers two templates that tag a root and give it a scene component, then builds the
 * persistent object whose component refers to both. Register has to run before Install, which
 * looks the templates up by the same paths.
 */
#include "game/panels/PromotionStartup.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/hostshell/TarnOperateFunction.h"
#include "game/panels/FDPanel.h"
#include "game/panels/FDScene.h"
#include "game/panels/FDYPanel.h"
#include "game/panels/FDYScene.h"

namespace toyfront {

void PromotionStartup::Register() {
    engine::Resources::Register<engine::Template>(
        kRandomPropsPath, std::make_shared<engine::Template>("RandomProps", [](engine::GameObject& root) {
            root.setTag(FDPanel::kTag);
            root.AddComponent<FDScene>();
        }));
    engine::Resources::Register<engine::Template>(
        kLuckyBagRainPath, std::make_shared<engine::Template>("LuckyBagRain", [](engine::GameObject& root) {
            root.setTag(FDYPanel::kTag);
            root.AddComponent<FDYScene>();
        }));
}

engine::GameObject* PromotionStartup::Install() {
    // A repeated call returns the object already there, so there are never two receivers from here
    // for one host event.
    if (auto* existing = engine::Object::FindObjectOfType<TarnOperateFunction>())
        return existing->gameObject();
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    auto* f = go->AddComponent<TarnOperateFunction>();
    f->RP = engine::Resources::Find<engine::Template>(kRandomPropsPath);
    f->LBR = engine::Resources::Find<engine::Template>(kLuckyBagRainPath);
    // Without this, loading another scene would take the receiver away along with the old scene.
    engine::Object::DontDestroyOnLoad(go);
    return go;
}

}  // namespace toyfront
