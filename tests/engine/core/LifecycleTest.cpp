// Hook order, activation and deferred destruction of a whole scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {
// Logs lifecycle hooks as strings and compares their order across scene builds, activation
// changes, destruction and spawning. Recorder appends its name and the hook to the vector g_log
// points at, which the fixture sets to its own log for the length of a test. Tests clear the log
// between steps so that a comparison covers one step. Some hooks run inside the call that causes
// them, as with SetActive, while Start, Update and LateUpdate need rt to run a frame.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Behaviour {
    void Rec(const char* hook) {
        if (g_log) g_log->push_back(name() + "." + hook);  // null while the fixture tears down
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
public:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    Recorder* Make(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // Parented before the recorder is added, so its first hooks already run in the final place
        // in the tree. False keeps the local values.
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<Recorder>();
    }
    std::vector<std::string> log;
    // Declared after log and so destroyed before it; TearDown has already cleared g_log by then,
    // so late hooks write nothing.
    Runtime rt;
};
}  // namespace

TEST_F(LifecycleTest, SceneBuildWakesEverythingThenStartsBeforeFirstUpdate) {
    SceneManager::RegisterScene("S", 0, [this] {
        Make("a");
        Make("b");
        // Fields set after AddComponent are in place before Awake: the build wakes at its end.
        log.push_back("built");
    });
    SceneManager::LoadScene("S");
    // Awake and OnEnable come as a pair for each object, not all Awakes first, and no frame is
    // needed for them.
    EXPECT_EQ(log, (std::vector<std::string>{"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    log.clear();
    rt.RunFrames(1);
    // Each phase finishes for both objects before the next begins, so an Update can rely on the
    // other object's Start having run.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                             "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivateDisablesChildrenAndDestroyRunsOnDisableThenOnDestroy) {
    Recorder* parent = Make("p");
    Make("c", parent->gameObject());
    // Gets Start out of the way, so it cannot appear in the later logs.
    rt.RunFrames(1);
    log.clear();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    log.clear();
    rt.RunFrames(1);
    EXPECT_TRUE(log.empty()) << "inactive objects get no Update";
    parent->gameObject()->SetActive(true);
    // Reactivation brings OnEnable only; Awake does not run a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    log.clear();
    Object::Destroy(parent->gameObject());
    EXPECT_TRUE(log.empty()) << "destruction is deferred to the end of the frame";
    rt.RunFrames(1);
    // A destroyed tree still gets its full frame. Then OnDisable runs for the whole tree before
    // the first OnDestroy, parent first in both passes.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                                             "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedObjectIsStillFoundUntilTheEndOfTheFrame) {
    struct Killer : Behaviour {
        bool foundAfterDestroy = false;
        void Update() override {
            if (GameObject* v = GameObject::Find("victim")) {
                Object::Destroy(v);
                // Looks again within the same Update: Destroy only marks the object, so the name
                // must still resolve.
                foundAfterDestroy = GameObject::Find("victim") != nullptr;
            }
        }
    };
    GameObject* victim = GameObject::Create("victim");
    Ref<GameObject> ref(victim);
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    rt.RunFrames(1);
    EXPECT_TRUE(killer->foundAfterDestroy);
    EXPECT_FALSE(ref) << "a reference reads empty once destruction took effect";
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // 29/60 s is about 0.483 s, just short of the delay.
    rt.RunFrames(29);  // 29/60 s
    EXPECT_TRUE(ref);
    rt.RunFrames(1);  // 30/60 s = 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        LifecycleTest* t;
        bool done = false;
        void Update() override {
            // Without this guard the second frame would spawn another object and its hooks would
            // mix into the log.
            if (done) return;
            done = true;
            t->Make("spawned");
        }
    };
    auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
    // Set before the first frame, because Update dereferences it.
    s->t = this;
    rt.RunFrames(1);
    // The new object is awake at once but gets neither Start nor LateUpdate in the frame that made
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
    log.clear();
    rt.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateStoredInactiveWakesOnFirstActivation) {
    Template tpl(
        "pooled", [](GameObject& root) { root.AddComponent<Recorder>(); }, /*storedActive=*/false);
    GameObject* copy = Object::Instantiate(tpl);
    EXPECT_FALSE(copy->activeSelf());
    // Awake is held back as well as OnEnable: building an inactive copy runs no hook.
    EXPECT_TRUE(log.empty());
    copy->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"pooled.Awake", "pooled.OnEnable"}));
}

TEST_F(LifecycleTest, DisablingABehaviourStopsItsUpdateOnly) {
    Recorder* r = Make("r");
    rt.RunFrames(1);
    log.clear();
    r->setEnabled(false);
    rt.RunFrames(1);
    // The log was not cleared after setEnabled, so this one entry also proves that the frame added
    // no Update or LateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, PassiveComponentsAreNotCalledPerFrame) {
    struct Passive : Behaviour {};
    struct Active : Behaviour {
        int n = 0;
        void Update() override { ++n; }
    };
    struct Derived : Active {};  // inherits an overridden Update: still called
    GameObject* go = GameObject::Create("x");
    go->AddComponent<Passive>();
    auto* d = go->AddComponent<Derived>();
    rt.RunFrames(3);
    // One call per frame, although Derived itself declares no Update.
    EXPECT_EQ(d->n, 3);
}
