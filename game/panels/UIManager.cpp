/*
 * Maps a panel's short class name to the object made for it on a shared canvas. Showing and hiding
 * both start at Live(), which drops stale entries; on a miss, showing goes on to Create(), which
 * instantiates the template below Canvas(). Hiding ends in a callback that destroys the object and
 * clears its entry. The map holds Refs, so a panel destroyed elsewhere reads as null instead of
 * dangling.
 */
#include "game/panels/UIManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/PanelTemplates.h"

namespace toyfront {

using engine::Log;

// Holds the registry for its runtime, so that it lives exactly as long as the objects it points at.
struct UIManagerHolder final : engine::EngineSystem {
    std::unique_ptr<UIManager> registry;
};

UIManager& UIManager::Instance() {
    auto& holder = engine::Runtime::Current().GetSystem<UIManagerHolder>();
    if (!holder.registry) {
        // Stored before MakeCanvas() runs, so a call to Instance() during canvas building would
        // find this registry and not start a second one.
        holder.registry.reset(new UIManager());
        holder.registry->MakeCanvas();
    }
    return *holder.registry;
}

UIManager::UIManager() = default;

std::string UIManager::ShortName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates the buffer with malloc and leaves it to the caller; freeing null
    // after a failure is harmless.
    std::free(demangled);
    // For "toyfront::BrawnPanel" the last "::" is at index 8, so ten characters are erased and
    // "BrawnPanel" remains.
    const std::size_t colons = name.rfind("::");
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

void UIManager::MakeCanvas() {
    engine::GameObject* canvas = nullptr;
    if (auto* tpl = engine::Resources::Find<engine::Template>(PanelTemplates::kCanvasPath)) {
        canvas = engine::Object::Instantiate(*tpl);
    } else {
        // Panels still need a parent that lays them out; build the canvas the template would.
        Log::Error("UIManager: no template at \"", PanelTemplates::kCanvasPath, "\"; using a bare canvas");
        canvas = engine::GameObject::Create("Canvas");
        PanelTemplates::BuildCanvas(*canvas);
    }
    canvasTrans = canvas->transform();
    engine::Object::DontDestroyOnLoad(canvas);
}

engine::Transform* UIManager::Canvas() {
    if (!canvasTrans) {
        Log::Warning("UIManager: the panel canvas was destroyed; making a new one");
        // The old panels were children of the lost canvas, so their entries go with it.
        panelDic.clear();
        MakeCanvas();
    }
    return canvasTrans.get();
}

BasePanel* UIManager::Live(const std::string& key) {
    auto it = panelDic.find(key);
    if (it == panelDic.end()) return nullptr;
    BasePanel* panel = it->second.get();
    // A panel whose destruction has been requested already counts as gone, so callers make a fresh
    // one instead of reviving one about to vanish.
    if (!panel || panel->gameObject()->destroyRequested()) {
        panelDic.erase(it);
        return nullptr;
    }
    return panel;
}

BasePanel* UIManager::Create(const std::string& key, Pick pick) {
    const std::string path = "UI/" + key;
    auto* tpl = engine::Resources::Find<engine::Template>(path);
    if (!tpl) {
        Log::Error("UIManager: no panel template at \"", path, "\"");
        return nullptr;
    }
    engine::Transform* parent = Canvas();
    engine::GameObject* go = engine::Object::Instantiate(*tpl, parent);
    BasePanel* panel = pick(*go);
    if (!panel) {
        Log::Error("UIManager: the template at \"", path, "\" has no ", key, " on its root");
        // The instance already hangs on the canvas; without a map entry nothing here could find or
        // hide it later.
        engine::Object::Destroy(go);
        return nullptr;
    }
    panelDic[key] = panel;
    return panel;
}

void UIManager::Hide(const std::string& key) {
    BasePanel* panel = Live(key);
    if (!panel) return;
    // The callback may run after the panel has gone, so it carries a Ref and not the raw pointer.
    engine::Ref<BasePanel> ref(panel);
    panel->HidePanel([key, ref] {
        Log::Info("删除面板");
        BasePanel* gone = ref.get();
        if (gone) engine::Object::Destroy(gone->gameObject());
        // Only forget the entry if it is still this panel's.
        UIManager& registry = UIManager::Instance();
        auto it = registry.panelDic.find(key);
        if (it != registry.panelDic.end() && (it->second == ref || !it->second)) registry.panelDic.erase(it);
    });
}

bool UIManager::HasTemplate(const std::string& key) {
    return engine::Resources::Has<engine::Template>("UI/" + key);
}

BasePanel* UIManager::ShowPanel(const std::string& key) {
    BasePanel* panel = Live(key);
    if (panel) {
        Log::Info("显示");
        panel->transform()->SetAsLastSibling();
        panel->AbortHide();
    } else {
        // Asked first because Create() would log an error, and a key without a template is allowed
        // here.
        if (!HasTemplate(key)) return nullptr;
        panel = Create(key, [](engine::GameObject& go) { return go.GetComponent<BasePanel>(); });
        if (!panel) return nullptr;
    }
    panel->ShowPanel();
    return panel;
}

// As<T>() ends here when its cast fails. That is possible because keys drop namespaces and the
// string overload registers whichever BasePanel the template's root holds.
void UIManager::LogWrongClass(const std::string& key) {
    Log::Error("UIManager: the panel registered as ", key, " is of another class");
}

}  // namespace toyfront
