// When a run-on-state component runs its method, for every mode, at a 1/60 s frame time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/profile/RunOnState.h"

namespace toyfront {
namespace {

using RunType = RunOnState::RunType;

class Counter : public RunOnState {
public:
    void RunMethod() override {
        ++runs;
        times.push_back(engine::Time::time());
    }
    int runs = 0;
    std::vector<float> times;
};

Counter* Make(RunType run, float frequency = 1.0f) {
    engine::Template t("Counter", [&](engine::GameObject& root) {
        auto* c = root.AddComponent<Counter>();
        c->Run = run;
        c->RunFrequency = frequency;
    });
    return engine::Object::Instantiate(t)->GetComponent<Counter>();
}

TEST(RunOnStateTest, EachModeRunsAtItsMoment) {
    struct Case {
        RunType run;
        int afterCreate;  // before any frame
        int afterFrames;  // after 60 frames (one second, 50 physics steps)
        const char* why;
    };
    const Case cases[] = {
        {RunType::None, 0, 0, "never on its own"},
        {RunType::OnCreate, 1, 1, "once while being created"},
        {RunType::OnActivate, 1, 1, "once when enabled right after creation"},
        {RunType::OnFirstFrame, 0, 1, "once, on the first frame"},
        {RunType::OnEveryFrame, 0, 60, "every frame"},
        {RunType::OnPhysicsStep, 0, 50, "every 0.02 s step"},
        {RunType::Periodically, 0, 2, "at once on the first frame, then after one second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Runtime rt;
        Counter* counter = Make(c.run);
        EXPECT_EQ(counter->runs, c.afterCreate);
        rt.RunFrames(61);  // the first frame runs Start; 60 more frames make one second
        // The physics count depends on where the accumulator stands; allow the one step of slack.
        if (c.run == RunType::OnPhysicsStep)
            EXPECT_NEAR(counter->runs, c.afterFrames, 1);
        else if (c.run == RunType::OnEveryFrame)
            EXPECT_EQ(counter->runs, 61);
        else
            EXPECT_EQ(counter->runs, c.afterFrames);
    }
}

TEST(RunOnStateTest, OnActivateRunsOnEveryEnabling) {
    engine::Runtime rt;
    Counter* counter = Make(RunType::OnActivate);
    rt.RunFrames(1);
    counter->gameObject()->SetActive(false);
    counter->gameObject()->SetActive(true);
    counter->setEnabled(false);
    counter->setEnabled(true);
    EXPECT_EQ(counter->runs, 3);
}

TEST(RunOnStateTest, PeriodicRunsFollowTheFrequencyReadBeforeEachWait) {
    engine::Runtime rt;
    Counter* counter = Make(RunType::Periodically, 0.5f);
    rt.RunFrames(1);  // start: first run at once
    ASSERT_EQ(counter->runs, 1);
    rt.RunFrames(30);  // 0.5 s
    ASSERT_EQ(counter->runs, 2);
    counter->RunFrequency = 2.0f;  // the wait already begun keeps its 0.5 s
    rt.RunFrames(30);
    EXPECT_EQ(counter->runs, 3);
    rt.RunFrames(60);  // one second into the two-second wait
    EXPECT_EQ(counter->runs, 3);
    rt.RunFrames(60);
    EXPECT_EQ(counter->runs, 4);
    ASSERT_EQ(counter->times.size(), 4u);
    EXPECT_NEAR(counter->times[3] - counter->times[2], 2.0f, 1.f / 60 + 1e-4f);
}

TEST(RunOnStateTest, PeriodicRunsStopWhileDisabledAndResumeWhenShownAgain) {
    engine::Runtime rt;
    Counter* counter = Make(RunType::Periodically, 1.0f);
    rt.RunFrames(1);
    counter->setEnabled(false);
    rt.RunFrames(180);
    EXPECT_EQ(counter->runs, 1) << "a disabled component does not refresh";

    counter->setEnabled(true);  // shows at once, then keeps its period
    EXPECT_EQ(counter->runs, 2);
    rt.RunFrames(61);
    EXPECT_EQ(counter->runs, 3);

    counter->gameObject()->SetActive(false);
    rt.RunFrames(120);
    EXPECT_EQ(counter->runs, 3);
    counter->gameObject()->SetActive(true);
    rt.RunFrames(61);
    EXPECT_EQ(counter->runs, 5) << "a panel shown again keeps its text current";
}

}  // namespace
}  // namespace toyfront
