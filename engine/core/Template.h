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
        : name_(std::move(name)), builder_(std::move(builder)), storedActive_(storedActive) {}

    const std::string& name() const { return name_; }
    bool storedActive() const { return storedActive_; }
    void setStoredActive(bool active) { storedActive_ = active; }
    const Builder& builder() const { return builder_; }

private:
    std::string name_;
    Builder builder_;
    bool storedActive_;
};

}  // namespace engine
