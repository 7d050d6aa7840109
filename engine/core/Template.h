#pragma once
// A named builder that creates a fresh object tree with its references wired: what a prefab is
// elsewhere. Instantiate runs the builder on a new root object named after the template; the
// components it adds wake (Awake, OnEnable) together once the whole tree exists. A template stored
// inactive makes copies that start inactive.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder, bool storedActive = true)
        : _name(std::move(name)), _builder(std::move(builder)), _storedActive(storedActive) {}

    const std::string& name() const { return _name; }
    bool storedActive() const { return _storedActive; }
    void setStoredActive(bool active) { _storedActive = active; }
    const Builder& builder() const { return _builder; }

private:
    std::string _name;
    Builder _builder;
    bool _storedActive;
};

}  // namespace engine
