#pragma once
// A named thing in a scene: a tag, a layer, an active flag, one Transform and the components it
// owns. Objects are created through GameObject::Create or Instantiate and owned by the runtime
// (by their scene); game code holds raw pointers only within a frame and engine::Ref beyond it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    // A new empty active object at the origin, in the active scene. During a template or scene
    // build its components wake together at the end of the build.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void setLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Deactivating an object deactivates its children: their behaviours get OnDisable and their
    // timed sequences stop.
    void SetActive(bool active);

    Transform* transform() const { return _transform; }

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // First active object with this name (or path "Parent/Child"), or null.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Calls the handler registered under method on every behaviour of this object. Returns how
    // many handlers ran.
    int SendMessage(const std::string& method, const std::string& text = {});

    // Whether the object's root is marked to survive scene loads.
    bool survivesSceneLoad() const;

private:
    friend class Runtime;
    friend class Transform;
    friend class Object;
    friend class Behaviour;
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, std::uint8_t hookMask);
    template <class T>
    static constexpr std::uint8_t HookMask();
    void CollectInChildren(std::vector<GameObject*>& out, bool includeInactive) const;

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _survives = false;
    bool _tearingDown = false;
    std::size_t _runtimeIndex = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

namespace detail {
inline constexpr std::uint8_t kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4;
}

template <class T>
constexpr std::uint8_t GameObject::HookMask() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        // A class that inherits a hook unchanged names it as a member of Behaviour; one that
        // overrides it (or whose base does) names it as its own member. Only overridden per-frame
        // hooks are called, so thousands of passive components cost nothing per frame.
        std::uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= detail::kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            m |= detail::kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            m |= detail::kHookLateUpdate;
        return m;
    }
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    return static_cast<T*>(Attach(std::make_unique<T>(), HookMask<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    std::vector<T*> out;
    for (GameObject* o : objs)
        for (auto& c : o->_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    for (GameObject* o : objs)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

namespace detail {
// Every live object of the current runtime in creation order (entries may be null).
const std::vector<std::unique_ptr<GameObject>>& AllObjects();
}  // namespace detail

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (auto& o : detail::AllObjects()) {
        if (!o || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (auto& o : detail::AllObjects()) {
        if (!o || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return _gameObject->GetComponentInChildren<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return _gameObject->GetComponentsInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent(bool inc) const {
    return _gameObject->GetComponentInParent<T>(inc);
}

}  // namespace engine
