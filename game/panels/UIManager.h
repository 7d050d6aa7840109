#pragma once
// The panel registry: creates panels from their templates on demand, keeps at most one live panel
// per panel class on one shared canvas, draws the last shown on top and destroys a panel once its
// exit animation has ended. The canvas (template "UI/Canvas") and the registry survive scene loads,
// so a panel opened in the menu scene is still found from the battle scene.
//
// A panel class is keyed by its short class name ("BrawnPanel") and made from the template at
// "UI/" plus that name. The registry belongs to the current runtime: each runtime (each test) gets
// its own, created on first use.
//
//   auto* p = UIManager::Instance().ShowPanel<BrawnPanel>();   // created, on top, entrance played
//   UIManager::Instance().HidePanel<BrawnPanel>();             // exit played, then destroyed
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/panels/BasePanel.h"

namespace toyfront {

class UIManager {
public:
    // The registry of the current runtime; the first call makes the canvas.
    static UIManager& Instance();

    // Root of the shared canvas; every panel is a child of it.
    engine::Ref<engine::Transform> canvasTrans;
    // Live panels by short class name.
    std::map<std::string, engine::Ref<BasePanel>> panelDic;

    // Makes the panel of class T live (creating it if needed), puts it above every other panel
    // and calls its ShowPanel(). A panel still playing its exit animation is kept and shown
    // again. Null (with an error in the log) when the template is missing or holds no T.
    template <class T>
    T* ShowPanel();
    // The live panel of class T; when there is none, a new one created inactive on top, without
    // ShowPanel(). Null as for ShowPanel.
    template <class T>
    T* GetPanel();
    // Calls the live panel's HidePanel with a callback that destroys it and forgets it; nothing
    // when no panel of class T is live.
    template <class T>
    void HidePanel();

    // The same by key, for callers that cannot name the class: panels a later build adds, and
    // the loading scenes that clear the panels of the scene left. A key without a template shows
    // nothing (null, no error), so a button may offer a panel that this build does not have.
    BasePanel* ShowPanel(const std::string& key);
    void HidePanel(const std::string& key) { Hide(key); }
    // Whether "UI/<key>" is a registered template.
    static bool HasTemplate(const std::string& key);

    // The key of a panel class: its name without namespaces ("BrawnPanel").
    template <class T>
    static const std::string& PanelKey() {
        static const std::string key = ShortName(typeid(T));
        return key;
    }
    static std::string ShortName(const std::type_info& type);

    // The canvas root, made again (with a warning) if something destroyed it.
    engine::Transform* Canvas();

    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;
    ~UIManager() = default;

private:
    UIManager();

    using Pick = BasePanel* (*)(engine::GameObject&);
    // The registered panel of key, or null; forgets entries whose object is gone.
    BasePanel* Live(const std::string& key);
    BasePanel* Create(const std::string& key, Pick pick);
    void Hide(const std::string& key);
    void MakeCanvas();
    static void LogWrongClass(const std::string& key);

    template <class T>
    static BasePanel* PickOf(engine::GameObject& go) {
        return go.GetComponent<T>();
    }
    template <class T>
    T* As(BasePanel* panel, const std::string& key) {
        T* typed = dynamic_cast<T*>(panel);
        if (!typed) LogWrongClass(key);
        return typed;
    }
};

template <class T>
T* UIManager::ShowPanel() {
    static_assert(std::is_base_of_v<BasePanel, T>, "panels derive from BasePanel");
    const std::string& key = PanelKey<T>();
    T* panel = nullptr;
    if (BasePanel* live = Live(key)) {
        engine::Log::Info("显示");
        panel = As<T>(live, key);
        if (!panel) return nullptr;
        panel->transform()->SetAsLastSibling();
        panel->AbortHide();
    } else {
        BasePanel* created = Create(key, &PickOf<T>);
        if (!created) return nullptr;
        panel = static_cast<T*>(created);
    }
    panel->ShowPanel();
    return panel;
}

template <class T>
T* UIManager::GetPanel() {
    static_assert(std::is_base_of_v<BasePanel, T>, "panels derive from BasePanel");
    const std::string& key = PanelKey<T>();
    if (BasePanel* live = Live(key)) return As<T>(live, key);
    BasePanel* created = Create(key, &PickOf<T>);
    if (!created) return nullptr;
    T* panel = static_cast<T*>(created);
    panel->transform()->SetAsLastSibling();
    panel->gameObject()->SetActive(false);
    return panel;
}

template <class T>
void UIManager::HidePanel() {
    Hide(PanelKey<T>());
}

}  // namespace toyfront
