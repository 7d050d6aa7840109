#pragma once
// Progress of a background scene load. progress rises from 0 towards 0.9 while the load is
// prepared over a few frames, stays at 0.9 while allowSceneActivation is false, and is 1 (isDone)
// once the new scene has been built, in the same frame as the scene-loaded event.
#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation() const { return _allowActivation; }
    void setAllowSceneActivation(bool allow) { _allowActivation = allow; }
    Event<> completed;

private:
    friend class SceneManager;
    friend class Runtime;
    float _progress = 0.f;
    bool _done = false;
    bool _allowActivation = true;
    int _framesPrepared = 0;
};

}  // namespace engine
