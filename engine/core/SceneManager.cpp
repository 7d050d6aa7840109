/*
 * Looks up registered scenes and hands requests to load them to the current runtime, which must
 * exist for every call. A scene has to be registered before it can be found. LoadScene passes the
 * entry to RequestLoad, while LoadSceneAsync queues it with an operation that the caller can wait
 * on.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {
namespace {
Runtime::Impl& M() {
    return Runtime::Current().impl();
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, int buildIndex, Builder builder) {
    auto& m = M();
    // A clash on either key refuses the newcomer and keeps the first, so a lookup by name or by
    // index has one answer. With ("Menu", 0) registered, ("Battle", 0) and ("Menu", 1) are both
    // turned away.
    for (auto& s : m.scenes)
        if (s.name == name || s.buildIndex == buildIndex) {
            Log::Error("Scene '", name, "' (", buildIndex, ") clashes with registered scene '", s.name, "' (",
                       s.buildIndex, ")");
            return;
        }
    m.scenes.push_back({name, buildIndex, std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(M().scenes.size());
}
bool SceneManager::HasScene(const std::string& name) {
    return M().FindScene(name) != nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
    if (auto* s = M().FindScene(name))
        M().RequestLoad(s);
    else
        Log::Error("LoadScene: no scene named '", name, "'");
}

void SceneManager::LoadScene(int buildIndex) {
    if (auto* s = M().FindScene(buildIndex))
        M().RequestLoad(s);
    else
        Log::Error("LoadScene: no scene with build index ", buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (auto* s = M().FindScene(name)) {
        // Only queues the load. Asking twice for one scene makes two entries, each with its own
        // operation.
        M().asyncLoads.emplace_back(op, s);
    } else {
        Log::Error("LoadSceneAsync: no scene named '", name, "'");
        op->_done = true;  // nothing to load: whoever waits on it is not left hanging
    }
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    // Names are unique among registered scenes, so going by name finds the same entry.
    if (auto* s = M().FindScene(buildIndex)) return LoadSceneAsync(s->name);
    Log::Error("LoadSceneAsync: no scene with build index ", buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    op->_done = true;
    return op;
}

Scene SceneManager::GetActiveScene() {
    return M().activeScene;
}
Event<const Scene&>& SceneManager::sceneLoaded() {
    return M().sceneLoaded;
}

}  // namespace engine
