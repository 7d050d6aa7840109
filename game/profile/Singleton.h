#pragma once
// A component class of which one live instance is shared per concrete class T: the first one
// created holds the slot until it is destroyed, and any later one destroys its own object. The
// holder is asked to save its state when the application quits, pauses or resumes and when it
// goes away; what "saving" means is up to the concrete class.
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace toyfront {

namespace detail {
// The readable (demangled) form of a typeid name.
std::string DemangledTypeName(const char* name);
}  // namespace detail

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The live instance of T, or null while the slot is empty.
    static T* Instance() { return _instance; }
    // True while the slot holds a live component.
    static bool IsActive() { return _instance != nullptr; }
    // The full (demangled) name of T, set when this component is created.
    const std::string& TypeName() const { return _typeName; }

    void Awake() override {
        _typeName = detail::DemangledTypeName(typeid(T).name());
        if (!_instance) {
            _instance = static_cast<T*>(this);
            GameSetup();
        } else if (_instance != this) {
            engine::Object::Destroy(gameObject());
        }
    }
    // A subclass that overrides one of these hooks calls the base version from it.
    void OnDestroy() override {
        if (_instance != this) return;
        SaveState();
        GameDestroy();
        _instance = nullptr;
    }
    void OnApplicationQuit() override { SaveState(); }
    // Called with true on pause and false on resume; both are moments to keep what the player did.
    void OnApplicationPause(bool /*pauseStatus*/) override { SaveState(); }

    // What a concrete singleton overrides: set-up once it holds the slot, saving its state, and
    // the last word before it leaves the slot.
    virtual void GameSetup() {}
    virtual void SaveState() {}
    virtual void GameDestroy() {}

    ~Singleton() override {
        // A runtime torn down without destruction hooks must not leave the slot dangling.
        if (_instance && static_cast<Singleton*>(_instance) == this) _instance = nullptr;
    }

protected:
    Singleton() = default;

private:
    inline static T* _instance = nullptr;
    std::string _typeName;
};

}  // namespace toyfront
