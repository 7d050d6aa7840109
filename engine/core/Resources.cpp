/*
 * Keeps type-erased resources in the current runtime's registry, keyed by type and path together.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

void Resources::Put(std::type_index type, const std::string& path, std::shared_ptr<void> resource) {
    // Registering the same type and path again drops the old share, so raw pointers from earlier
    // loads last only if someone else holds one.
    Runtime::Current().impl().resources[{type, path}] = std::move(resource);
}

void* Resources::Get(std::type_index type, const std::string& path, bool warnIfMissing) {
    auto& res = Runtime::Current().impl().resources;
    auto it = res.find({type, path});
    if (it == res.end()) {
        if (warnIfMissing) Log::Warning("Resource not found: '", path, "'");
        return nullptr;
    }
    return it->second.get();
}

void Resources::Remove(std::type_index type, const std::string& path) {
    Runtime::Current().impl().resources.erase({type, path});
}

}  // namespace engine
