/*
 * Creates, activates, finds and messages objects, working on the current runtime's object list.
 * Creation, attaching and the spread of activation are handed to the runtime, while searches walk
 * its list directly, skip null entries and see only objects active in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Runtime::Current().impl().CreateObject(std::move(name));
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t hookMask) {
    return Runtime::Current().impl().Attach(this, std::move(component), hookMask);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // The parent's effective state is passed along, so switching on a child of an inactive parent
    // sets its own flag but passes false. A root counts as having an active parent.
    const Transform* p = _transform->parent();
    Runtime::Current().impl().PropagateActive(this, p ? p->gameObject()->_activeInHierarchy : true);
}

// Goes parent first, depth first, so an object's own components are found before its children's.
// Without includeInactive, an inactive object cuts off its whole subtree.
void GameObject::CollectInChildren(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* t : _transform->children()) t->gameObject()->CollectInChildren(out, includeInactive);
}

bool GameObject::survivesSceneLoad() const {
    return _transform->root()->gameObject()->_survives;
}

namespace {
// Splits "a/b/c" at the first '/'.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    auto [head, rest] = SplitFirst(nameOrPath);
    for (auto& o : Runtime::Current().impl().objects) {
        if (!o || !o->_activeInHierarchy || o->_name != head) continue;
        if (rest.empty()) return o.get();
        // For "/a/b/c", head is "a" and rest is "b/c". If this "a" has no active match below it,
        // the search moves on to the next object of that name.
        if (Transform* t = o->_transform->Find(rest); t && t->gameObject()->_activeInHierarchy)
            return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : Runtime::Current().impl().objects)
        if (o && o->_activeInHierarchy && o->_tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : Runtime::Current().impl().objects)
        if (o && o->_activeInHierarchy && o->_tag == tag) out.push_back(o.get());
    return out;
}

int GameObject::SendMessage(const std::string& method, const std::string& text) {
    // Targets are gathered first because a handler may add or destroy components while the
    // messages go out. A Ref to a destroyed behaviour reads as null and is skipped. Disabled
    // behaviours receive messages too.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : _components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    int handled = 0;
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->HandleMessage(method, text)) ++handled;
    if (handled == 0) Log::Warning("SendMessage ", method, " has no receiver on '", _name, "'");
    return handled;
}

}  // namespace engine
