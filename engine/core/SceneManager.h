#pragma once
// Scenes are registered builders with a name and a build index. Loading one destroys every
// object not marked to survive scene loads, builds the new scene (its objects wake at the end of
// the build), raises sceneLoaded, and runs Start on the next frame. A load asked for during a
// frame happens at the end of that frame; one asked for outside a frame happens at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(const std::string& name, int buildIndex, Builder builder);
    static int sceneCountInBuildSettings();
    static bool HasScene(const std::string& name);

    // Unknown names or indices log an error and do nothing.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene GetActiveScene();

    // Raised after a scene has been built, with the new scene.
    static Event<const Scene&>& sceneLoaded();
};

}  // namespace engine
