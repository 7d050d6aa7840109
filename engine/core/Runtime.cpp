/*
 * Drives the engine: Step runs one frame in a fixed order, and Impl holds the lists it works
 * through. Hooks may create or destroy things while a list is being walked, so dead hook, object
 * and coroutine entries are nulled or flagged, and CompactLists squeezes them out near the end of
 * the frame. Queues and snapshots hold slot and generation, which lets them skip objects that have
 * died. A new behaviour wakes when the outermost build ends, starts in a later Start pass and gets
 * update hooks only after that.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"
#include "engine/core/Template.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
// Waits compare accumulated double-precision clocks; this absorbs the rounding of summing frames.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Runtimes nest: the newest becomes current and its destructor restores the one before, so they
// must be destroyed in reverse order of creation.
Runtime::Runtime() : _impl(std::make_unique<Impl>(*this)) {
    _previous = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    // Comes first, while this runtime is still current and its systems exist, because OnDisable
    // and OnDestroy hooks run here and may use both.
    _impl->TearDown();
    _systems.clear();
    _impl.reset();
    g_current = _previous;
}

Runtime& Runtime::Current() {
    assert(g_current && "no engine::Runtime exists");
    return *g_current;
}
Runtime* Runtime::TryCurrent() {
    return g_current;
}

bool Runtime::inFrame() const {
    return _impl->frameDepth > 0;
}
Runtime::Clocks Runtime::clocks() const {
    const Impl& m = *_impl;
    return Clocks{m.time, m.unscaledTime, m.fixedTime, m.fixedAccumulator, m.frameCount};
}
// The accumulator belongs to the clocks: without it, fixed steps after a restore could fall in
// different frames.
void Runtime::setClocks(const Clocks& c) {
    assert(_impl->frameDepth == 0 && "clocks are set between frames");
    Impl& m = *_impl;
    m.time = c.time;
    m.unscaledTime = c.unscaledTime;
    m.fixedTime = c.fixedTime;
    m.fixedAccumulator = c.fixedAccumulator;
    m.frameCount = c.frameCount;
}
std::size_t Runtime::objectCount() const {
    return _impl->liveObjects;
}
std::size_t Runtime::runningCoroutineCount() const {
    // Finished entries stay in the list until CompactLists, so its size would count too many.
    std::size_t n = 0;
    for (auto& e : _impl->coroutines)
        if (!e->finished) ++n;
    return n;
}

void Runtime::RunFrames(int frames) {
    RunFrames(frames, _frameSeconds);
}
void Runtime::RunFrames(int frames, float frameSeconds) {
    // A quit request is seen between frames; the frame that made it still runs to its end.
    for (int i = 0; i < frames && !_quitRequested; ++i) Step(frameSeconds);
}
void Runtime::RunFor(float seconds) {
    // Measured on the unscaled clock, so a time scale of 0 does not keep the loop running. The
    // epsilon avoids an extra frame when the summed frames land a hair short.
    const double end = _impl->unscaledTime + seconds - kTimeEpsilon;
    while (_impl->unscaledTime < end && !_quitRequested) Step(_frameSeconds);
}

void Runtime::Step(float unscaledDt) {
    Step(unscaledDt, true);
}

// Runs one frame. Queued destruction and scene loads come after the last update hook and
// rendering, so an object given to Destroy keeps working until then.
void Runtime::Step(float unscaledDt, bool render) {
    Impl& m = *_impl;
    // While this is above 0, RequestLoad only records the scene instead of tearing objects down
    // under a running hook.
    ++m.frameDepth;
    ++m.frameCount;
    if (!(unscaledDt >= 0.f)) unscaledDt = 0.f;  // also catches NaN
    m.unscaledDeltaTime = unscaledDt;
    m.deltaTime = unscaledDt * m.timeScale;
    m.unscaledTime += unscaledDt;
    m.time += m.deltaTime;

    ForEachSystem([&](EngineSystem* s) { s->OnFrameBegin(); });

    // Start pass: everything that became active and enabled since the last one.
    {
        // Fixed before the loop: behaviours queued by a Start hook wait for the next frame. The
        // queue may grow meanwhile, hence access by index.
        const std::size_t n = m.startQueue.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = m.startQueue[i];
            if (!b) continue;
            // A behaviour disabled before its turn leaves the queue unstarted; with the flag
            // cleared, EnableHooks can queue it again.
            b->_startQueued = false;
            m.startQueue[i] = nullptr;
            if (!b->_started && b->_enabledCalled) {
                b->_started = true;
                b->Start();
            }
        }
        m.startQueue.erase(m.startQueue.begin(), m.startQueue.begin() + static_cast<std::ptrdiff_t>(n));
    }

    auto runHooks = [&](int list, auto&& call) {
        auto& hooks = m.hookLists[list];
        // Hooks added during the pass wait for the next one. Positions must not shift while this
        // runs, which is why ForgetBehaviour writes null instead of erasing.
        const std::size_t n = hooks.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = hooks[i];
            // A behaviour attached in mid-frame gets no update hook before its Start.
            if (b && b->_started && b->_enabledCalled) call(b);
        }
    };

    // Fixed steps as the accumulator allows (bounded so a long stall cannot spiral).
    m.fixedAccumulator += std::min(m.deltaTime, m.maximumDeltaTime);
    // With a fixed step of 0.02, an empty accumulator and 0.05 added, two steps run and 0.01
    // carries over to the next frame. A fixed step of 0 turns the loop off.
    while (m.fixedDeltaTime > 0 && m.fixedAccumulator + kTimeEpsilon >= m.fixedDeltaTime) {
        m.fixedAccumulator -= m.fixedDeltaTime;
        m.fixedTime += m.fixedDeltaTime;
        m.inFixedStep = true;
        ForEachSystem([&](EngineSystem* s) { s->OnFixedStepBegin(m.fixedDeltaTime); });
        runHooks(1, [](Behaviour* b) { b->FixedUpdate(); });
        ForEachSystem([&](EngineSystem* s) { s->OnFixedStepEnd(m.fixedDeltaTime); });
        m.inFixedStep = false;
    }
    // The epsilon lets a step run slightly early, which can leave a tiny negative remainder.
    if (m.fixedAccumulator < 0) m.fixedAccumulator = 0;

    runHooks(0, [](Behaviour* b) { b->Update(); });
    ForEachSystem([&](EngineSystem* s) { s->OnUpdateEnd(); });

    // Sequences and delayed calls run between Update and LateUpdate, so they see this frame's
    // updates and LateUpdate sees their effects.
    m.RunCoroutines();
    m.RunInvokes();

    ForEachSystem([&](EngineSystem* s) { s->OnBeforeLateUpdate(); });
    runHooks(2, [](Behaviour* b) { b->LateUpdate(); });
    if (render) ForEachSystem([&](EngineSystem* s) { s->OnRender(); });

    m.ProcessDestroyQueue();
    m.AdvanceAsyncLoads();
    if (m.pendingLoad) {
        const Impl::SceneEntry* scene = m.pendingLoad;
        // Cleared before loading, so that a load requested by the old scene's teardown or the new
        // scene's builder survives until the next frame.
        m.pendingLoad = nullptr;
        m.PerformLoad(scene);
    }
    // Moves entries and rewrites their indices, so it has to wait until this frame's passes over
    // the lists are done.
    m.CompactLists();
    ForEachSystem([&](EngineSystem* s) { s->OnFrameEnd(); });
    --m.frameDepth;
}

void Runtime::NotifyApplicationPause(bool paused) {
    _impl->ForEachActiveBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
    applicationPaused.Invoke(paused);
}

void Runtime::NotifyApplicationQuit() {
    _impl->ForEachActiveBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    applicationQuitting.Invoke();
}

// ---------------------------------------------------------------- slots

void Runtime::Impl::RegisterSlot(Object* obj) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        // Reusing an index is why generations exist: a Ref holding generation 3 no longer matches
        // once the slot is handed out again as 4.
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back(Slot{});
    }
    Slot& s = slots[index];
    s.obj = obj;
    if (++s.generation == 0) s.generation = 1;  // 0 stays "empty" even after wrap-around
    obj->_slot = index;
    obj->_generation = s.generation;
    obj->_instanceId = nextInstanceId++;
}

void Runtime::Impl::ReleaseSlot(Object* obj) {
    // A second call does nothing, so the Object destructor may follow an explicit release.
    if (obj->_generation == 0 || obj->_slot >= slots.size()) return;
    Slot& s = slots[obj->_slot];
    if (s.obj == obj) {
        s.obj = nullptr;
        freeSlots.push_back(obj->_slot);
    }
    obj->_generation = 0;
}

Object* Runtime::Impl::Lookup(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots.size() || generation == 0) return nullptr;
    const Slot& s = slots[slot];
    // A released slot keeps its generation but has a null obj, so old references read as empty
    // both before and after reuse.
    return s.generation == generation ? s.obj : nullptr;
}

namespace detail {
Object* LookupSlot(std::uint32_t slot, std::uint32_t generation) {
    // With no runtime, references read as empty instead of failing the assertion in Current.
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->impl().Lookup(slot, generation) : nullptr;
}
const std::vector<std::unique_ptr<GameObject>>& AllObjects() {
    return Runtime::Current().impl().objects;
}
}  // namespace detail

// ---------------------------------------------------------------- creation and waking

GameObject* Runtime::Impl::CreateObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    RegisterSlot(raw);
    // Lets DestroyObjectTree reach the owning entry without a search; CompactLists must update it
    // whenever it moves the object.
    raw->_runtimeIndex = objects.size();
    objects.push_back(std::move(go));
    ++liveObjects;
    auto t = std::make_unique<Transform>();
    t->_gameObject = raw;
    RegisterSlot(t.get());
    raw->_transform = t.get();
    // The Transform is the first component from the start, and DestroyNow refuses to remove it on
    // its own.
    raw->_components.push_back(std::move(t));
    return raw;
}

Component* Runtime::Impl::Attach(GameObject* go, std::unique_ptr<Component> c, std::uint8_t hookMask) {
    Component* raw = c.get();
    raw->_gameObject = go;
    RegisterSlot(raw);
    go->_components.push_back(std::move(c));
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b) return raw;
    b->_hookMask = hookMask;
    // List 0 is Update, 1 FixedUpdate and 2 LateUpdate, the numbers runHooks uses. The stored
    // index lets ForgetBehaviour clear the entry directly.
    for (int list = 0; list < 3; ++list) {
        const std::uint8_t bit = list == 0   ? detail::kHookUpdate
                                 : list == 1 ? detail::kHookFixedUpdate
                                             : detail::kHookLateUpdate;
        if (hookMask & bit) {
            b->_listIndex[list] = static_cast<int>(hookLists[list].size());
            hookLists[list].push_back(b);
        }
    }
    // During a build the object's children and active state may still change, so waking waits. The
    // entry is a slot and generation in case the component dies first.
    if (buildDepth > 0)
        pendingWake.push_back({b->slot(), b->generation()});
    else
        Wake(b);
    return raw;
}

void Runtime::Impl::Wake(Behaviour* b) {
    // A behaviour on an inactive object stays unawoken; PropagateActive tries again when the
    // object is activated.
    if (b->_awoken || !b->gameObject()->activeInHierarchy() || b->gameObject()->_tearingDown) return;
    // Set before the hook, so that toggling the object inside Awake does not run Awake again.
    b->_awoken = true;
    b->Awake();
    // Awake may have deactivated the object, disabled itself or destroyed things.
    if (b->_enabled && b->gameObject()->activeInHierarchy() && !b->_enabledCalled) EnableHooks(b);
}

void Runtime::Impl::EndBuild(std::size_t firstPending) {
    // Only the outermost build wakes anything. In a placed Instantiate the depth goes to 2, the
    // inner call returns at 1, and the outer one wakes everything after the position is set.
    if (--buildDepth > 0) return;
    // Index loop: waking may start nested builds, which append and wake their own entries.
    const std::size_t end = pendingWake.size();
    // Nested builds start at or after end and trim back to their own start, so the entries walked
    // here stay in place.
    for (std::size_t i = firstPending; i < end && i < pendingWake.size(); ++i) {
        auto* b = static_cast<Behaviour*>(Lookup(pendingWake[i].slot, pendingWake[i].generation));
        if (b) Wake(b);
    }
    pendingWake.resize(std::min(firstPending, pendingWake.size()));
}

void Runtime::Impl::QueueStart(Behaviour* b) {
    if (b->_started || b->_startQueued) return;
    b->_startQueued = true;
    startQueue.push_back(b);
}

void Runtime::Impl::EnableHooks(Behaviour* b) {
    // Set before OnEnable and tested again after it, because the hook may disable the behaviour,
    // which must then not be queued for Start.
    b->_enabledCalled = true;
    b->OnEnable();
    if (b->_enabledCalled) QueueStart(b);
}

// Leaves the hook lists and start queue alone: their passes test the flag cleared here. Clearing
// it first keeps a nested disable from calling OnDisable twice.
void Runtime::Impl::DisableHooks(Behaviour* b) {
    b->_enabledCalled = false;
    b->OnDisable();
}

// Applies a change of active state to the object and then to its children. It stops where the
// effective state stays the same: under a reactivated parent, a child that is itself switched off
// remains off, and so does all below it.
void Runtime::Impl::PropagateActive(GameObject* go, bool parentActive) {
    const bool now = parentActive && go->_activeSelf;
    if (now == go->_activeInHierarchy) return;
    go->_activeInHierarchy = now;
    // Copy: hooks may add or remove components and children.
    std::vector<Ref<Component>> comps;
    // Held as Refs, so a component destroyed by an earlier hook reads as null and is skipped.
    comps.reserve(go->_components.size());
    for (auto& c : go->_components) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        auto* b = dynamic_cast<Behaviour*>(ref.get());
        if (!b) continue;
        if (now) {
            if (!b->_awoken) {
                if (buildDepth == 0) Wake(b);
            } else if (b->_enabled && !b->_enabledCalled && go->_activeInHierarchy) {
                EnableHooks(b);
            }
        } else {
            // Sequences end for good here and do not resume on reactivation. Delayed calls are
            // left in place.
            if (b->_coroutineCount > 0) StopCoroutinesOf(b);
            if (b->_enabledCalled) DisableHooks(b);
        }
    }
    // Children are copied as Refs too. A child that a hook destroyed or moved elsewhere is
    // skipped, and the current active flag is passed down in case a hook changed it.
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->_transform->_children) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (GameObject* child = k.get(); child && child->_transform->_parent == go->_transform)
            PropagateActive(child, go->_activeInHierarchy);
}

// Sets flags only and calls no hooks, so it suits a tree whose behaviours have not woken yet, as
// in Instantiate.
void Runtime::Impl::RecomputeActiveSilently(GameObject* go, bool parentActive) {
    go->_activeInHierarchy = parentActive && go->_activeSelf;
    for (Transform* t : go->_transform->_children)
        RecomputeActiveSilently(t->gameObject(), go->_activeInHierarchy);
}

// ---------------------------------------------------------------- destruction

void Runtime::Impl::RequestDestroy(Object* obj, float delay) {
    if (!obj || obj->_generation == 0) return;
    if (delay > 0) {
        // Due on the scaled clock: asked at time 10 with a delay of 2, it goes in the first frame
        // that reaches 12, and a time scale of 0 holds it back.
        destroyQueue.push_back({obj->_slot, obj->_generation, time + delay});
    } else {
        obj->_destroyRequested = true;
        destroyQueue.push_back({obj->_slot, obj->_generation, -1});
    }
}

void Runtime::Impl::ProcessDestroyQueue() {
    // Destroy hooks may queue more destruction; those due now go in this same pass.
    for (std::size_t i = 0; i < destroyQueue.size();) {
        // Copied because destroy hooks may append to the queue and move its storage. After the
        // erase the next entry sits at i, so i stays. A repeated request for the same object fails
        // the lookup and does nothing.
        PendingDestroy d = destroyQueue[i];
        if (d.due > time + kTimeEpsilon) {
            ++i;
            continue;
        }
        destroyQueue.erase(destroyQueue.begin() + static_cast<std::ptrdiff_t>(i));
        if (Object* obj = Lookup(d.slot, d.generation)) DestroyNow(obj);
    }
}

void Runtime::Impl::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Warning("Destroying a Transform is not allowed; destroy its GameObject instead");
            return;
        }
        DestroyComponent(c);
    }
}

// Removes the runtime's own pointers to a behaviour before its memory goes; a leftover one would
// be called in a later pass.
void Runtime::Impl::ForgetBehaviour(Behaviour* b) {
    if (b->_coroutineCount > 0) StopCoroutinesOf(b);
    if (b->_invokeCount > 0) CancelInvokesOf(b);
    for (int list = 0; list < 3; ++list) {
        if (b->_listIndex[list] >= 0) {
            // Nulled rather than erased, since a pass over this list may be running. The count
            // tells CompactLists when cleaning up pays.
            hookLists[list][static_cast<std::size_t>(b->_listIndex[list])] = nullptr;
            ++deadHookEntries[list];
            b->_listIndex[list] = -1;
        }
    }
    if (b->_startQueued) {
        std::replace(startQueue.begin(), startQueue.end(), b, static_cast<Behaviour*>(nullptr));
        b->_startQueued = false;
    }
}

// Runs OnDisable, then OnDestroy, then frees the component.
void Runtime::Impl::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Either hook may destroy this same component at once; the reference then reads as empty,
        // and c must not be touched again.
        Ref<Component> keep(c);
        if (b->_enabledCalled) DisableHooks(b);
        if (!keep) return;
        // Paired with Awake: a behaviour that never woke gets no OnDestroy.
        if (b->_awoken) b->OnDestroy();
        if (!keep) return;
        ForgetBehaviour(b);
    }
    // Released first, so that references already read as empty while the destructor runs.
    ReleaseSlot(c);
    auto it = std::find_if(go->_components.begin(), go->_components.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != go->_components.end()) go->_components.erase(it);
}

void Runtime::Impl::DestroyObjectTree(GameObject* root) {
    if (root->_tearingDown) return;
    // The whole subtree, parents before children.
    std::vector<GameObject*> tree;
    root->CollectInChildren(tree, true);
    // The whole tree is marked before any hook runs: Wake then refuses its behaviours, and a
    // nested destroy of a member returns at once.
    for (GameObject* o : tree) o->_tearingDown = true;

    // A separate pass, so the OnDisable calls for the tree come before the first OnDestroy, with
    // all its objects still allocated.
    for (GameObject* o : tree) {
        for (auto& c : o->_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (b->_coroutineCount > 0) StopCoroutinesOf(b);
                if (b->_enabledCalled) DisableHooks(b);
            }
    }
    for (GameObject* o : tree) {
        // The size is read each time because OnDestroy may add components.
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->_components[i].get()); b && b->_awoken) {
                // Cleared first, so that a hook destroying this component directly does not
                // trigger a second OnDestroy.
                b->_awoken = false;
                b->OnDestroy();
            }
    }
    // Hooks may have re-parented things in or out; detach the root and delete what is still ours.
    if (Transform* p = root->_transform->_parent) {
        p->RemoveChild(root->_transform);
        root->_transform->_parent = nullptr;
    }
    // The list has parents first, so A, B, C is deleted as C, B, A.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        // A child moved out of the tree during teardown still dies (it was doomed when Destroy ran),
        // but it must leave its new parent first.
        if (Transform* p = o->_transform->_parent; p && !p->gameObject()->_tearingDown) {
            p->RemoveChild(o->_transform);
            o->_transform->_parent = nullptr;
        }
        for (auto& c : o->_components) {
            // Must precede deletion, as it follows the behaviour's stored indices and counts.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) ForgetBehaviour(b);
            ReleaseSlot(c.get());
        }
        ReleaseSlot(o);
        std::unique_ptr<GameObject>& owner = objects[o->_runtimeIndex];
        // Ownership moves out and leaves a null hole, so index loops over the objects keep their
        // place until CompactLists.
        std::unique_ptr<GameObject> doomed = std::move(owner);
        ++deadObjectEntries;
        --liveObjects;
        // Children are deleted before their parents (reverse order), so no dangling child list.
        o->_transform->_children.clear();
        doomed.reset();
    }
}

void Runtime::Impl::CompactLists() {
    for (int list = 0; list < 3; ++list) {
        auto& hooks = hookLists[list];
        // Compacts once dead entries reach a quarter of the size plus 16: a list of 64 needs 20.
        // This spares small lists and rare removals the rewrite.
        if (deadHookEntries[list] * 4 < hooks.size() + 16) continue;
        std::size_t w = 0;
        for (std::size_t r = 0; r < hooks.size(); ++r)
            if (hooks[r]) {
                // Without the new index, ForgetBehaviour would later null another behaviour's
                // entry.
                hooks[r]->_listIndex[list] = static_cast<int>(w);
                hooks[w++] = hooks[r];
            }
        hooks.resize(w);
        deadHookEntries[list] = 0;
    }
    if (deadObjectEntries * 4 >= objects.size() + 16) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < objects.size(); ++r)
            if (objects[r]) {
                objects[r]->_runtimeIndex = w;
                objects[w++] = std::move(objects[r]);
            }
        objects.resize(w);
        deadObjectEntries = 0;
    }
    std::erase_if(coroutines,
                  [](const std::unique_ptr<CoroutineEntry>& e) { return e->finished && !e->running; });
    std::erase_if(invokes, [](const std::unique_ptr<InvokeEntry>& e) { return e->cancelled; });
}

void Runtime::Impl::TearDown() {
    // Keeps a load requested by a destroy hook from being carried out in the middle of tear-down.
    ++frameDepth;
    // Destroy roots in creation order; each takes its tree with it.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (o && !o->_transform->_parent) DestroyObjectTree(o);
    }
    // Takes what the first pass left, such as an object that had a parent when visited and was
    // detached by a later hook.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) DestroyObjectTree(objects[i].get());
    for (auto& e : coroutines)
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    coroutines.clear();
    invokes.clear();
    // Dropped after the objects, so their destroy hooks can still look resources up.
    resources.clear();
    --frameDepth;
}

void Runtime::Impl::ForEachActiveBehaviour(const std::function<void(Behaviour*)>& fn) {
    // Collected as Refs first, because fn may create or destroy objects. Disabled behaviours count
    // too, as long as they are awake and their object is active.
    std::vector<Ref<Behaviour>> all;
    for (auto& o : objects) {
        if (!o || !o->activeInHierarchy()) continue;
        for (auto& c : o->_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->_awoken) all.emplace_back(b);
    }
    for (auto& r : all)
        if (Behaviour* b = r.get()) fn(b);
}

// ---------------------------------------------------------------- timed sequences

Runtime::Impl::CoroutineEntry* Runtime::Impl::StartCoroutine(Behaviour* owner, Coroutine::Handle h,
                                                             std::uint64_t parent) {
    auto entry = std::make_unique<CoroutineEntry>();
    entry->id = nextCoroutineId++;
    entry->handle = h;
    entry->owner = owner;
    entry->parent = parent;
    CoroutineEntry* raw = entry.get();
    // Listed and counted before it first runs, since it may finish at once and FinishEntry lowers
    // the count. The raw pointer survives growth of the list, which holds owning pointers.
    coroutines.push_back(std::move(entry));
    ++owner->_coroutineCount;
    // Runs at once up to its first wait.
    ResumeEntry(raw);
    return raw;
}

void Runtime::Impl::ResumeEntry(CoroutineEntry* e) {
    // Starting a sequence from inside another resumes it on the spot, so the outer one has to be
    // put back afterwards.
    CoroutineEntry* outer = currentCoroutine;
    currentCoroutine = e;
    e->running = true;
    e->handle.resume();
    e->running = false;
    currentCoroutine = outer;
    // A running coroutine frame cannot be destroyed, so a stop requested from inside takes effect
    // here, at its next suspension.
    if (e->handle.done() || e->stopRequested) FinishEntry(e);
}

void Runtime::Impl::FinishEntry(CoroutineEntry* e) {
    if (e->finished) return;
    // Set before the frame is destroyed: destructors of its locals may stop sequences again, and
    // that must not re-enter.
    e->finished = true;
    if (e->handle) {
        e->handle.destroy();
        e->handle = {};
    }
    if (e->owner) --e->owner->_coroutineCount;
    // A child stopped or finished: its parent waits for nothing more. Children of a stopped
    // sequence stop with it.
    for (auto& other : coroutines)
        if (!other->finished && other->parent == e->id && e->stopRequested) {
            other->stopRequested = true;
            // Recurses down the chain of children. One that is running is only flagged, and
            // ResumeEntry finishes it. A sequence that ends normally stops no children.
            if (!other->running) FinishEntry(other.get());
        }
}

void Runtime::Impl::StopCoroutine(std::uint64_t id) {
    for (auto& e : coroutines)
        if (e->id == id && !e->finished) {
            e->stopRequested = true;
            if (!e->running) FinishEntry(e.get());
            return;
        }
}

void Runtime::Impl::StopCoroutinesOf(Behaviour* owner) {
    for (std::size_t i = 0; i < coroutines.size(); ++i) {
        CoroutineEntry* e = coroutines[i].get();
        if (e->owner == owner && !e->finished) {
            e->stopRequested = true;
            if (!e->running) FinishEntry(e);
        }
    }
}

bool Runtime::Impl::WaitSatisfied(const CoroutineEntry& e) const {
    const detail::WaitState& w = e.handle.promise().wait;
    // A wait queued in frame 7 is not ready before frame 8; otherwise a sequence started in Update
    // would go on in the same frame.
    if (w.frameQueued >= static_cast<std::uint64_t>(frameCount)) return false;
    switch (w.kind) {
        case detail::WaitKind::Frame:
            return true;
        case detail::WaitKind::Seconds:
            return time + kTimeEpsilon >= w.until;
        case detail::WaitKind::Realtime:
            // Uses the unscaled clock, so this wait still ends while the time scale is 0.
            return unscaledTime + kTimeEpsilon >= w.until;
        case detail::WaitKind::Until:
            return w.predicate();
        case detail::WaitKind::While:
            return !w.predicate();
        case detail::WaitKind::Child:
            for (auto& other : coroutines)
                if (other->id == w.child) return other->finished;
            // The child is no longer listed, and CompactLists drops only finished entries, so the
            // wait is over.
            return true;
    }
    return true;
}

void Runtime::Impl::RunCoroutines() {
    // Sequences started during the pass have already run to their first wait. Entries are not
    // removed here, so indices hold.
    const std::size_t n = coroutines.size();
    for (std::size_t i = 0; i < n; ++i) {
        CoroutineEntry* e = coroutines[i].get();
        if (e->finished || e->running || !e->handle) continue;
        if (WaitSatisfied(*e)) ResumeEntry(e);
    }
}

// ---------------------------------------------------------------- delayed calls

void Runtime::Impl::RunInvokes() {
    const std::size_t n = invokes.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry* e = invokes[i].get();
        if (e->cancelled || time + kTimeEpsilon < e->due) continue;
        if (e->repeat > 0) {
            // Counted from the due time, not from now, to keep the rhythm. With due 1.0 and repeat
            // 0.1, a frame at 1.35 makes one call and sets 1.1; missed calls catch up at one per
            // frame.
            e->due += e->repeat;
        } else {
            // Settled before the call, because fn may destroy the owner, and CancelInvokesOf must
            // not count this entry a second time.
            e->cancelled = true;
            --e->owner->_invokeCount;
        }
        auto fn = e->fn;  // the call may cancel (and so clear) its own entry
        fn();
    }
}

void Runtime::Impl::CancelInvokesOf(Behaviour* owner) {
    for (auto& e : invokes)
        if (e->owner == owner && !e->cancelled) {
            e->cancelled = true;
            --owner->_invokeCount;
        }
}

// ---------------------------------------------------------------- scenes

const Runtime::Impl::SceneEntry* Runtime::Impl::FindScene(const std::string& name) const {
    for (auto& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}
const Runtime::Impl::SceneEntry* Runtime::Impl::FindScene(int buildIndex) const {
    for (auto& s : scenes)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

void Runtime::Impl::RequestLoad(const SceneEntry* scene) {
    // Inside a frame the last request wins, as each one overwrites the pending scene. Outside a
    // frame the load happens before this returns.
    if (frameDepth > 0)
        pendingLoad = scene;
    else
        PerformLoad(scene);
}

void Runtime::Impl::PerformLoad(const SceneEntry* scene) {
    // Systems are told while the old scene's objects still exist.
    rt.ForEachSystem([](EngineSystem* s) { s->OnSceneUnloading(); });
    ++frameDepth;  // loads requested by the old scene's teardown go through the pending slot
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        // Only roots are tested; children share the fate of their root, which is where
        // DontDestroyOnLoad sets the flag.
        if (o && !o->_transform->_parent && !o->_survives) DestroyObjectTree(o);
    }
    // Delayed destruction of objects that are gone is dropped with them (Lookup fails).
    activeScene = Scene{scene->name, scene->buildIndex};
    const std::size_t first = pendingWake.size();
    // Building the whole scene as one build means the first Awake already finds all the objects
    // the builder made.
    BeginBuild();
    if (scene->builder) scene->builder();
    EndBuild(first);
    --frameDepth;
    Log::Info("Scene loaded: ", scene->name);
    // Invoked after the depth is lowered: outside a frame, a subscriber's own load request runs at
    // once.
    sceneLoaded.Invoke(activeScene);
}

void Runtime::Impl::AdvanceAsyncLoads() {
    if (asyncLoads.empty()) return;
    constexpr int kPrepareFrames = 4;
    // Only the front entry advances, so loads complete one at a time in queue order.
    auto& [op, scene] = asyncLoads.front();
    if (op->_framesPrepared < kPrepareFrames) ++op->_framesPrepared;
    // Gives 0.225, 0.45, 0.675 and 0.9 over four frames, then holds at 0.9 until activation is
    // allowed; 1 is set after the load.
    op->_progress = 0.9f * static_cast<float>(op->_framesPrepared) / kPrepareFrames;
    if (op->_framesPrepared >= kPrepareFrames && op->_allowActivation) {
        // op and scene refer into the entry erased below, so both are copied. It is erased before
        // loading because the scene's hooks may change the queue.
        auto keep = op;
        const SceneEntry* s = scene;
        asyncLoads.erase(asyncLoads.begin());
        PerformLoad(s);
        keep->_progress = 1.f;
        keep->_done = true;
        keep->completed.Invoke();
    }
}

}  // namespace engine
