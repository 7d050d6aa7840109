/*
 * Creates the two advert views, looking for each by its component type first, so a view that is
 * found is not made twice. The two checks are independent: one view can be rebuilt while the other
 * stays as it is.
 */
#include "game/hostshell/NativeAdViews.h"

#include "engine/core/GameObject.h"
#include "game/hostshell/ADCanvasIconInfo.h"
#include "game/hostshell/ADCanvasInfo.h"

namespace toyfront {

engine::GameObject* NativeAdViews::Install() {
    engine::GameObject* full = nullptr;
    if (auto* existing = engine::Object::FindObjectOfType<ADCanvasInfo>()) {
        full = existing->gameObject();
    } else {
        full = engine::GameObject::Create("ADCanvasInfo");
        ADCanvasInfo::BuildTemplate(*full);
        engine::Object::DontDestroyOnLoad(full);
    }
    if (!engine::Object::FindObjectOfType<ADCanvasIconInfo>()) {
        engine::GameObject* icon = engine::GameObject::Create("ADCanvasIconInfo");
        ADCanvasIconInfo::BuildTemplate(*icon);
        engine::Object::DontDestroyOnLoad(icon);
    }
    return full;
}

}  // namespace toyfront
