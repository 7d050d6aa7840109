#pragma once
// The running engine: it owns every object, the clock, the scene registry, the resources and the
// engine systems, and it steps frames. Exactly one runtime is current at a time; creating one
// makes it current (tests make a fresh one per case), destroying it tears everything down.
//
//   engine::Runtime rt;                  // current from here on
//   SceneManager::LoadScene("Battle");   // outside a frame: built at once
//   rt.RunFrames(60);                    // one second at the default 1/60 s frame time
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Template;
class Transform;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime. Current() asserts there is one; TryCurrent() may return null.
    static Runtime& Current();
    static Runtime* TryCurrent();

    // One frame of unscaledDeltaSeconds of real time (see EngineSystem.h for the frame order).
    void Step(float unscaledDeltaSeconds);
    // The same frame, drawn only when render is true: a window that catches up several fixed
    // steps draws only the last of them.
    void Step(float unscaledDeltaSeconds, bool render);
    // n frames of the fixed frame time (default 1/60 s): the headless loop.
    void RunFrames(int frames);
    void RunFrames(int frames, float frameSeconds);
    // Frames of the fixed frame time until at least seconds of unscaled time have passed.
    void RunFor(float seconds);
    float frameSeconds() const { return _frameSeconds; }
    void setFrameSeconds(float seconds) { _frameSeconds = seconds; }
    bool inFrame() const;

    // The clocks a frame advances. A recorded battle is played again from the clocks it started
    // at, so that every comparison of times it makes rounds exactly as it did then.
    struct Clocks {
        double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
        long long frameCount = 0;
    };
    Clocks clocks() const;
    // Outside a frame only (asserted).
    void setClocks(const Clocks& clocks);

    // Raised for listeners that are not behaviours (the settings store saves on quit).
    Event<bool> applicationPaused;
    Event<> applicationQuitting;
    // Calls OnApplicationPause / OnApplicationQuit on every active behaviour, then the events.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();
    // Set by the game to ask the frame loop to stop (Application::Quit).
    bool quitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    // The engine system of type T, created on first use.
    template <class T>
    T& GetSystem() {
        for (auto& [type, sys] : _systems)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*sys);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        _systems.emplace_back(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        for (auto& [type, sys] : _systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
        return nullptr;
    }

    // Number of live objects (including those waiting for end-of-frame destruction).
    std::size_t objectCount() const;
    std::size_t runningCoroutineCount() const;

    struct Impl;
    Impl& impl() { return *_impl; }

private:
    // By index: a system may create another one (GetSystem) while being called.
    template <class F>
    void ForEachSystem(F&& f) {
        for (std::size_t i = 0; i < _systems.size(); ++i) f(_systems[i].second.get());
    }
    std::unique_ptr<Impl> _impl;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> _systems;
    float _frameSeconds = 1.f / 60.f;
    bool _quitRequested = false;
    Runtime* _previous = nullptr;
};

}  // namespace engine
