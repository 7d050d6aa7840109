// Events, messages to named objects, look-ups, the random generator and stale references.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

using namespace engine;

// Checks small engine services, each test with its own state: events changed while being invoked,
// messages sent to named objects, look-ups, stale references, seeded random numbers and
// destruction from inside a destroy hook. Tests that create objects construct a Runtime first; the
// event and random tests need none. The random generator is reached through static calls and keeps
// its state between them, so its test seeds it before drawing.
TEST(EventTest, ListenersDetachThemselvesWhileBeingCalled) {
    Event<int> ev;
    std::vector<int> got;
    // Declared ahead of the listener, which captures it by reference and reads it only when
    // called, after the assignment has filled it in.
    EventHandle self;
    self = ev += [&](int v) {
        got.push_back(v);
        ev -= self;
    };
    ev += [&](int v) {
        got.push_back(v * 10);
        // Runs on each call. Invoke(1) gives 1 and 10 and adds one listener; Invoke(2) gives 20
        // and 200 and adds another, which is not yet called.
        ev += [&](int w) { got.push_back(w * 100); };  // joins from the next Invoke
    };
    EXPECT_TRUE(ev.HasListeners());
    ev.Invoke(1);
    EXPECT_EQ(got, (std::vector<int>{1, 10}));
    got.clear();
    ev.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{20, 200}));
    ev.Clear();
    EXPECT_FALSE(ev.HasListeners());
}

TEST(MessageTest, DeliveredToTheNamedActiveObject) {
    Runtime rt;
    struct Receiver : Behaviour {
        std::string last;
        void Awake() override {
            RegisterMessage("callMsg", [this](const std::string& t) { last = t; });
        }
    };
    auto* r = GameObject::Create("Receiver")->AddComponent<Receiver>();
    // No frame has run since AddComponent, so this passes only if Awake has already registered the
    // handler.
    EXPECT_TRUE(SendMessage("Receiver", "callMsg", "reward:coins"));
    EXPECT_EQ(r->last, "reward:coins");
    // In place before the failing sends so that it catches what they log.
    LogCapture cap;
    EXPECT_FALSE(SendMessage("Receiver", "unknownMethod", "x"));
    EXPECT_FALSE(SendMessage("Nobody", "callMsg", "x"));
    EXPECT_TRUE(cap.Contains("Nobody"));
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(SendMessage("Receiver", "callMsg", "y"));
    EXPECT_EQ(r->last, "reward:coins");
}

TEST(FindTest, ByTypeNameAndTagRespectActivity) {
    Runtime rt;
    struct Unit : Behaviour {};
    GameObject* a = GameObject::Create("a");
    a->setTag("MainCamera");
    a->AddComponent<Unit>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Unit>();
    b->SetActive(false);
    EXPECT_EQ(Object::FindObjectsOfType<Unit>().size(), 1u);
    // Passing true includes inactive objects, so b is counted too.
    EXPECT_EQ(Object::FindObjectsOfType<Unit>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Unit>(), nullptr);
}

TEST(RefTest, StaleReferenceReadsEmptyEvenWhenTheSlotIsReused) {
    Runtime rt;
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ref(a);
    // Takes effect without waiting for a frame, so a's slot can be free when b is created.
    Object::DestroyImmediate(a);
    GameObject* b = GameObject::Create("b");  // likely takes a's slot
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST(RandomTest, RangesAndReproducibility) {
    struct Row {
        int min, max;
        const char* why;
    };
    // Ranges are half open: {-3, 3} yields -3 to 2, six values, which is max - min.
    const Row rows[] = {{0, 1, "single value"}, {-3, 3, "negative lower bound"}, {0, 7, "non power of two"}};
    Random::InitState(42);
    for (const Row& r : rows) {
        std::set<int> seen;
        // With at most seven values, 2000 draws make it practically impossible to miss one by
        // chance.
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(r.min, r.max);
            ASSERT_GE(v, r.min) << r.why;
            ASSERT_LT(v, r.max) << r.why << ": max is excluded";
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), r.max - r.min) << r.why << ": every value comes up";
    }
    // Equal bounds leave nothing to choose from; the bound itself comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Float arguments pick the float overload, where the upper bound is allowed too.
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
    Random::InitState(7);
    // A range of a million makes a chance match unlikely if the seed had no effect.
    const int first = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), first) << "the same seed gives the same stream";
}

TEST(TeardownTest, DestroyHooksMayDestroyOtherObjects) {
    struct Messy : Behaviour {
        void OnDestroy() override {
            if (GameObject* o = GameObject::Find("other")) Object::DestroyImmediate(o);
        }
    };
    Runtime rt;
    GameObject* messy = GameObject::Create("messy");
    messy->AddComponent<Messy>();
    // Carries the same hook, so its OnDestroy looks up "other" while that object is itself being
    // destroyed. Teardown has to cope with this nesting.
    GameObject::Create("other")->AddComponent<Messy>();
    Object::Destroy(messy);
    rt.RunFrames(1);
    // Only messy was passed to Destroy; other went through the hook in the same frame.
    EXPECT_EQ(rt.objectCount(), 0u);
}
