#pragma once
// A component with an enabled flag and the engine's hooks. Game code derives from it and
// overrides the hooks it needs; the runtime calls only the per-frame hooks a class overrides.
//
// Hook contracts (what is true when each runs):
//   Awake()        once, when the object is first active: at the end of the Instantiate or scene
//                  build that created it (every object of that build exists and is wired), or on
//                  its first activation if it was created inactive, or at once for AddComponent on
//                  a live active object. Runs even if the behaviour is disabled.
//   OnEnable()     right after Awake, and whenever the behaviour becomes active and enabled again.
//   Start()        once, at the start of the first frame in which it is active and enabled, before
//                  its first FixedUpdate/Update/LateUpdate. For a freshly built scene, every Start
//                  runs after the whole scene exists. Objects created during a frame start next frame.
//   FixedUpdate()  every fixed step (0.02 s of scaled time), after the physics step.
//   Update()       every frame, in creation order.
//   LateUpdate()   every frame after the timed sequences, delayed calls and tweens.
//   OnDisable()    when it stops being active and enabled (deactivation, disabling, destruction).
//   OnDestroy()    when the object or component is really destroyed (end of frame), after
//                  OnDisable; only for behaviours whose Awake ran.
//   OnApplicationQuit(), OnApplicationPause(paused): application hooks, for active behaviours.
//   OnMouseDown()/OnMouseUp(): the pointer went down / up on this object's collider.
//   OnTriggerEnter(other): a trigger contact began (once per contact begin).
//   OnPointerDown/Up/Enter/Exit/Click: UI pointer events for the topmost widget.
// Override hooks as public members (the runtime looks at them to see which ones a class uses).
// Inside any hook it is safe to create, destroy, activate, deactivate or re-parent objects: the
// runtime never invalidates what it is iterating.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/PointerEventData.h"

namespace engine {

class Collider;

struct InvokeHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void setEnabled(bool value);
    // The object is active in the hierarchy and this behaviour is enabled.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

    // Timed sequences (see Coroutine.h). Starting one on an inactive object logs a warning and
    // returns an empty handle.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Delayed calls on scaled time; dropped when this behaviour is destroyed.
    InvokeHandle Invoke(std::function<void()> fn, float delaySeconds);
    InvokeHandle InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(InvokeHandle handle);
    bool IsInvoking() const;

    // Named message handlers, what SendMessage(objectName, method, text) calls.
    void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);
    bool HandleMessage(const std::string& method, const std::string& text);

    bool awakeCalled() const { return _awoken; }
    bool startCalled() const { return _started; }

protected:
    Behaviour() = default;

private:
    friend class Runtime;
    friend class GameObject;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _startQueued = false;
    std::uint8_t _hookMask = 0;        // which per-frame hooks the concrete class overrides
    int _listIndex[3] = {-1, -1, -1};  // place in the runtime's Update / FixedUpdate / LateUpdate lists
    int _coroutineCount = 0;
    int _invokeCount = 0;
    std::unordered_map<std::string, std::function<void(const std::string&)>> _messages;
};

}  // namespace engine
