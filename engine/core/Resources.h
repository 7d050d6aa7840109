#pragma once
// One registry of resources by path ("UI/Canvas", "Sounds/Button"): templates, clips, sprites,
// materials, whatever type registers itself. Each type has its own namespace of paths, so a
// template and a clip may share a path. The registry belongs to the current runtime.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Resources {
public:
    template <class T>
    static T* Register(const std::string& path, std::shared_ptr<T> resource) {
        T* raw = resource.get();
        Put(std::type_index(typeid(T)), path, std::static_pointer_cast<void>(std::move(resource)));
        return raw;
    }
    // The resource of type T at path, or null (with a warning in the log) if there is none.
    template <class T>
    static T* Load(const std::string& path) {
        return static_cast<T*>(Get(std::type_index(typeid(T)), path, true));
    }
    // Like Load, without the warning: for optional resources.
    template <class T>
    static T* Find(const std::string& path) {
        return static_cast<T*>(Get(std::type_index(typeid(T)), path, false));
    }
    template <class T>
    static bool Has(const std::string& path) {
        return Get(std::type_index(typeid(T)), path, false) != nullptr;
    }
    template <class T>
    static void Unregister(const std::string& path) {
        Remove(std::type_index(typeid(T)), path);
    }

private:
    static void Put(std::type_index type, const std::string& path, std::shared_ptr<void> resource);
    static void* Get(std::type_index type, const std::string& path, bool warnIfMissing);
    static void Remove(std::type_index type, const std::string& path);
};

}  // namespace engine
