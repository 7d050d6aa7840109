/*
 * Keeps the state of one runtime in a single struct, so that the core's classes can share it
 * without accessors. Time reads and sets the clock fields through Runtime::Current().impl(),
 * SceneManager fills the scene lists, and Transform calls PropagateActive after a change of
 * parent. Work that has to wait, such as waking, destroying, delayed calls and scene loads, sits
 * in the queues here until an operation of the struct takes it up.
 */
#pragma once
// Private to engine/core: the runtime's state and the operations the core's classes share.
// Nothing outside engine/core includes this header.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

struct Runtime::Impl {
    explicit Impl(Runtime& owner) : rt(owner) {}
    Runtime& rt;

    // --- clock
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    // Time::setTimeScale keeps timeScale at zero or above, and Time::setFixedDeltaTime takes only
    // positive steps; code that writes these fields directly has to keep to the same ranges.
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    // With the defaults a third of a second holds 16 whole fixed steps of 0.02 s, which bounds the
    // catching up after a long frame.
    float maximumDeltaTime = 1.f / 3.f;
    long long frameCount = 0;
    // While this is set, Time::deltaTime() answers with fixedDeltaTime instead of deltaTime.
    bool inFixedStep = false;
    int frameDepth = 0;

    // --- objects
    struct Slot {
        Object* obj = nullptr;
        // Goes with the slot index wherever an object is remembered for later, so that an entry
        // made for one object is not taken for another that reuses the slot.
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: generation 0 means "empty"
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextInstanceId = 1;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::size_t liveObjects = 0;
    std::size_t deadObjectEntries = 0;

    std::vector<Behaviour*> hookLists[3];  // Update, FixedUpdate, LateUpdate
    // One count for each list in hookLists, in the same order.
    std::size_t deadHookEntries[3] = {0, 0, 0};
    std::vector<Behaviour*> startQueue;

    // Components added during a build, woken when the outermost build ends.
    int buildDepth = 0;
    // Slot and generation rather than a pointer: the component may be destroyed before the build
    // ends, and a stored pointer would then dangle.
    struct PendingWake {
        std::uint32_t slot, generation;
    };
    std::vector<PendingWake> pendingWake;

    struct PendingDestroy {
        std::uint32_t slot, generation;
        // Compared with a clock that stands still while timeScale is 0, so a delayed destroy waits
        // out a pause.
        double due;  // scaled time
    };
    std::vector<PendingDestroy> destroyQueue;

    // --- sequences and delayed calls
    struct CoroutineEntry {
        std::uint64_t id = 0;
        Coroutine::Handle handle;
        Behaviour* owner = nullptr;
        // Ids are handed out from 1, so 0 names no coroutine.
        std::uint64_t parent = 0;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    // Each entry is allocated on its own, so currentCoroutine and other entry pointers stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<CoroutineEntry>> coroutines;
    std::uint64_t nextCoroutineId = 1;
    CoroutineEntry* currentCoroutine = nullptr;

    struct InvokeEntry {
        std::uint64_t id = 0;
        Behaviour* owner = nullptr;
        double due = 0;
        float repeat = -1;
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<std::unique_ptr<InvokeEntry>> invokes;
    std::uint64_t nextInvokeId = 1;

    // --- resources and scenes
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> resources;
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneManager::Builder builder;
    };
    std::deque<SceneEntry> scenes;  // deque: pending loads point into it
    // Its build index is -1, and IsValid() false, until a scene is set.
    Scene activeScene;
    const SceneEntry* pendingLoad = nullptr;
    // The operation is shared with the caller of LoadSceneAsync, who may drop it while the load is
    // still queued.
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, const SceneEntry*>> asyncLoads;
    Event<const Scene&> sceneLoaded;

    // --- operations
    void RegisterSlot(Object* obj);
    void ReleaseSlot(Object* obj);
    Object* Lookup(std::uint32_t slot, std::uint32_t generation) const;

    GameObject* CreateObject(std::string name);
    Component* Attach(GameObject* go, std::unique_ptr<Component> c, std::uint8_t hookMask);
    // A count rather than a flag, so that builds can nest.
    void BeginBuild() { ++buildDepth; }
    void EndBuild(std::size_t firstPending);
    void Wake(Behaviour* b);
    void QueueStart(Behaviour* b);
    void EnableHooks(Behaviour* b);   // OnEnable + start queue
    void DisableHooks(Behaviour* b);  // OnDisable
    // SetParent passes the new parent's activeInHierarchy(), or true when the object becomes a
    // root.
    void PropagateActive(GameObject* go, bool parentActive);
    void RecomputeActiveSilently(GameObject* go, bool parentActive);

    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c);
    void ForgetBehaviour(Behaviour* b);
    void ProcessDestroyQueue();
    void CompactLists();

    CoroutineEntry* StartCoroutine(Behaviour* owner, Coroutine::Handle h, std::uint64_t parent);
    void ResumeEntry(CoroutineEntry* e);
    bool WaitSatisfied(const CoroutineEntry& e) const;
    void StopCoroutine(std::uint64_t id);
    void StopCoroutinesOf(Behaviour* owner);
    void RunCoroutines();
    void FinishEntry(CoroutineEntry* e);
    void RunInvokes();
    void CancelInvokesOf(Behaviour* owner);

    // Null when there is no such scene, which callers must test; otherwise a pointer into scenes.
    const SceneEntry* FindScene(const std::string& name) const;
    const SceneEntry* FindScene(int buildIndex) const;
    void RequestLoad(const SceneEntry* scene);
    void PerformLoad(const SceneEntry* scene);
    void AdvanceAsyncLoads();

    void ForEachActiveBehaviour(const std::function<void(Behaviour*)>& fn);
    void TearDown();
};

}  // namespace engine
