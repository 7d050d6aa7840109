// Trigger enter events: once per contact begin, to both objects, after FixedUpdate.
#include "PhysicsFixture.h"

using namespace engine;
using engine::test::HookProbe;
using engine::test::PhysicsTest;

namespace {

// Set just while the ordering test runs: it points at a vector local to that test, and Mover and
// OrderProbe append to it. Both check for null first, so the other tests can use Mover without
// recording anything.
std::vector<std::string>* g_order = nullptr;

// Moves its object by a fixed amount every fixed step, so the contact begins at a known step.
struct Mover : Behaviour {
    Vector3 perStep;
    void FixedUpdate() override {
        transform()->setPosition(transform()->position() + perStep);
        if (g_order) g_order->push_back("fixed");
    }
};

struct OrderProbe : Behaviour {
    void OnTriggerEnter(Collider*) override {
        if (g_order) g_order->push_back("enter");
    }
};

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The zone spans -1 to 1 on each axis. A default box reaches 0.5 from its centre, so the
        // two touch while the other centre lies within 1.5 of the origin on x.
        zone = Box("zone", Vector3::zero(), {2, 2, 2});
        zone->setIsTrigger(true);
        zoneProbe = zone->gameObject()->AddComponent<HookProbe>();
    }
    // Runs after the test body has returned and its vector is gone, so the pointer must not
    // survive into the next test.
    void TearDown() override { g_order = nullptr; }
    BoxCollider* zone = nullptr;
    HookProbe* zoneProbe = nullptr;
};

}  // namespace

TEST_F(TriggerTest, FiresOnceOnEntryForEveryKindOfOtherCollider) {
    enum class Kind { Moved, Kinematic, Dynamic, Trigger };
    struct Row {
        Kind kind;
        const char* why;
    };
    const Row rows[] = {
        {Kind::Moved, "static collider moved by its transform"},
        {Kind::Kinematic, "kinematic body"},
        {Kind::Dynamic, "dynamic body flying through (triggers do not stop it)"},
        {Kind::Trigger, "another trigger"},
    };
    for (const Row& r : rows) {
        // The zone and its probe live through the whole table, so the names recorded for the
        // previous row have to go first.
        zoneProbe->triggerOthers.clear();
        BoxCollider* other = Box("other", {-4, 0, 0});
        auto* otherProbe = other->gameObject()->AddComponent<HookProbe>();
        if (r.kind == Kind::Trigger) other->setIsTrigger(true);
        if (r.kind == Kind::Kinematic || r.kind == Kind::Dynamic) {
            auto* rb = other->gameObject()->AddComponent<Rigidbody>();
            rb->setUseGravity(false);
            rb->setIsKinematic(r.kind == Kind::Kinematic);
            if (r.kind == Kind::Dynamic) rb->setVelocity({5, 0, 0});
        }
        // A dynamic body is carried by its velocity instead: 5 units per second over a 0.02 s step
        // is the same 0.1 per step that Mover gives the other kinds.
        if (r.kind != Kind::Dynamic) other->gameObject()->AddComponent<Mover>()->perStep = {0.1f, 0, 0};
        Step(80);  // x from -4 to +4: about 30 steps inside the zone
        // Shows that the object left on the far side. Without this, a box that stopped inside the
        // zone would also give exactly one event.
        EXPECT_GT(other->transform()->position().x, 2.0f) << r.why << ": went through";
        EXPECT_EQ(zoneProbe->triggerOthers, std::vector<std::string>{"other"}) << r.why;
        EXPECT_EQ(otherProbe->triggerOthers, std::vector<std::string>{"zone"}) << r.why;
        // Removed at once, so that the next row starts with the zone alone and a single object
        // named "other".
        Object::DestroyImmediate(other->gameObject());
    }
}

TEST_F(TriggerTest, LeavingAndComingBackIsANewEntry) {
    BoxCollider* other = Box("other", {-4, 0, 0});
    auto* mover = other->gameObject()->AddComponent<Mover>();
    mover->perStep = {0.1f, 0, 0};
    Step(80);
    // Sends the box from about +4 back through the zone to -4, so the second "other" can only come
    // from the return trip.
    mover->perStep = {-0.1f, 0, 0};
    Step(80);
    EXPECT_EQ(zoneProbe->triggerOthers, (std::vector<std::string>{"other", "other"}));
}

TEST_F(TriggerTest, AColliderAlreadyInsideEntersOnceAtTheFirstStep) {
    Box("resident", {0.5f, 0, 0});
    Step(1);
    EXPECT_EQ(zoneProbe->triggerOthers, std::vector<std::string>{"resident"});
    Step(50);
    EXPECT_EQ(zoneProbe->triggerOthers.size(), 1u) << "staying inside is not a new entry";
    // Turning the trigger off and on again starts a new contact.
    zone->setEnabled(false);
    // This step runs with the trigger off, so the old contact has ended before the collider is
    // enabled again.
    Step(1);
    zone->setEnabled(true);
    Step(1);
    EXPECT_EQ(zoneProbe->triggerOthers.size(), 2u);
}

TEST_F(TriggerTest, RaisedAfterTheFixedUpdateThatMovedIntoTheZone) {
    std::vector<std::string> order;
    g_order = &order;
    zone->gameObject()->AddComponent<OrderProbe>();
    BoxCollider* other = Box("other", {-1.55f, 0, 0});  // touching needs x >= -1.5
    // The first step moves x from -1.55 to -1.45, past the touching limit of -1.5, so "enter" must
    // follow the first "fixed". The second step only goes deeper and adds no event.
    other->gameObject()->AddComponent<Mover>()->perStep = {0.1f, 0, 0};
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "enter", "fixed"}));
}

TEST_F(TriggerTest, ObjectsDestroyedFromTheHookAreSafe) {
    struct Breakable : Behaviour {
        // Destroys the entering object while the step is still reporting contacts. Both boxes
        // overlap the zone from the start, so the second report has to survive the first
        // destruction.
        void OnTriggerEnter(Collider* other) override { Object::Destroy(other->gameObject()); }
    };
    zone->gameObject()->AddComponent<Breakable>();
    Box("a", {0.5f, 0, 0});
    Box("b", {-0.5f, 0, 0});
    Step(1);
    EXPECT_EQ(zoneProbe->triggerOthers.size(), 2u);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    // Further steps must raise nothing more for the two boxes that are gone.
    Step(5);
    EXPECT_EQ(zoneProbe->triggerOthers.size(), 2u);
}
