#pragma once
// Progress of a background scene load. progress rises from 0 towards 0.9 while the load is
// prepared over a few frames, stays at 0.9 while allowSceneActivation is false, and is 1 (isDone)
// once the new scene has been built, in the same frame as the scene-loaded event.
#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    Event<> completed;

private:
    friend class SceneManager;
    friend class Runtime;
    float progress_ = 0.f;
    bool done_ = false;
    bool allowActivation_ = true;
    int framesPrepared_ = 0;
};

}  // namespace engine
