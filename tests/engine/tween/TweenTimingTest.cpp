// When tweens move: the frame they complete on, the values in between, delays, clocks and loops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
// A float the tests animate through Tween::To.
struct Probe {
    float value = 0.f;
    // Both lambdas capture `this`, so a Probe must stay at its address and outlive the last frame
    // in which its tween is updated.
    Tween To(float end, float seconds) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, seconds);
    }
};
}  // namespace

// Pins the completion to one exact frame by stopping a frame short, checking that nothing has
// finished, and then stepping once. The total is delay + duration * loops: 0.05 + 0.1 is 0.15 s,
// or 9 frames, and 0.1 * 3 is 0.3 s, or 18.
TEST(TweenTimingTest, CompletesOnTheFirstFrameWhereElapsedReachesTheEnd) {
    struct Row {
        // These are floats, so reaching the end needs a small tolerance: three frames of 0.1f make
        // about 0.3000000045, while 0.3f is about 0.3000000119, and the tween must still end on
        // frame 3 and not on frame 4.
        float duration, delay;
        int loops;
        float frameSeconds, timeScale;
        long long frame;  // frame (counted from the first one after creation) that completes it
        const char* why;
    };
    const Row rows[] = {
        {0.1f, 0.f, 1, 1.f / 60.f, 1.f, 6, "0.1 s is six 1/60 s frames"},
        {0.5f, 0.f, 1, 1.f / 60.f, 1.f, 30, "an exact multiple of the frame time must not slip a frame"},
        {0.32f, 0.f, 1, 1.f / 60.f, 1.f, 20, "20/60 >= 0.32 > 19/60"},
        {0.3f, 0.f, 1, 0.1f, 1.f, 3, "three float 0.1 s frames sum a hair below 0.3f"},
        {0.1f, 0.05f, 1, 1.f / 60.f, 1.f, 9, "the delay comes first"},
        {0.1f, 0.f, 3, 1.f / 60.f, 1.f, 18, "loops multiply the length"},
        {0.1f, 0.f, 1, 1.f / 60.f, 0.5f, 12, "half speed doubles the frames"},
        {0.f, 0.f, 1, 1.f / 60.f, 1.f, 1, "zero length ends on the first update"},
        {0.f, 0.f, -1, 1.f / 60.f, 1.f, 1, "endless loops of zero length would never end a frame: once"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Runtime local;
        local.setFrameSeconds(r.frameSeconds);
        // Set for every row, after its runtime is created, so the half-speed row doesn't affect
        // the ones after it.
        Time::setTimeScale(r.timeScale);
        Probe p;
        long long completedAt = -1;
        p.To(10.f, r.duration).SetDelay(r.delay).SetLoops(r.loops).OnComplete([&] {
            completedAt = Time::frameCount();
        });
        // Zero frames for the rows that complete on frame 1; the checks that follow then show that
        // creating a tween writes nothing by itself.
        local.RunFrames(static_cast<int>(r.frame) - 1);
        EXPECT_EQ(completedAt, -1);
        EXPECT_NE(p.value, 10.f);
        local.RunFrames(1);
        EXPECT_EQ(completedAt, r.frame);
        EXPECT_EQ(p.value, 10.f) << "the end value, exactly";
    }
}

// Recomputes each frame's value from the curve's formula. Linear at frame 3, for example, gives 7
// * 0.05 / 0.35 = 1, and OutQuad at frame 7, a third of the way, gives 7 * 5/9, about 3.89.
TEST_F(TweenFixture, ValuesFollowTheEasedElapsedTimeEveryFrame) {
    struct Row {
        Ease ease;
        float (*curve)(float);
        const char* why;
    };
    const Row rows[] = {
        {Ease::Linear, [](float t) { return t; }, "straight line"},
        {Ease::OutQuad, [](float t) { return 1.f - (1.f - t) * (1.f - t); }, "the default curve"},
        {Ease::InCubic, [](float t) { return t * t * t; }, "slow start"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Probe p;
        // 0.35 s is not a whole number of frames: the last frame overshoots and clamps.
        Tween t = p.To(7.f, 0.35f).SetEase(r.ease);
        // 21 frames of 1/60 s add up to the 0.35 s length, so the loop ends on the completing
        // frame.
        for (int n = 1; n <= 21; ++n) {
            rt.RunFrames(1);
            // The clamp keeps the curve's input at or below 1 when rounding puts n * kFrame
            // slightly above the duration.
            const float elapsed = std::min(0.35f, n * kFrame);
            EXPECT_NEAR(p.value, 7.f * r.curve(elapsed / 0.35f), 2e-5f) << "frame " << n;
        }
        // An exact comparison, unlike those in the loop: the last write must be the end value
        // itself, not the result of the easing arithmetic.
        EXPECT_EQ(p.value, 7.f);
        EXPECT_FALSE(t.IsActive()) << "auto-killed once complete";
    }
}

// 15 frames are 0.25 s of 0.5 s, so OutQuad gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would
// give 0.5.
TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    Probe p;
    p.To(1.f, 0.5f);
    rt.RunFrames(15);  // half-way
    EXPECT_NEAR(p.value, 0.75f, 1e-5f);
}

namespace {
// Creates a tween from a chosen phase of the frame.
struct Creator : Behaviour {
    Probe probe;
    Tween made;
    // One-shot requests: the test raises one before running a frame, and the matching method
    // clears it whether or not it made a tween.
    bool inUpdate = false, inLate = false;
    void Update() override {
        if (inUpdate && !made.IsActive()) made = probe.To(1.f, 1.f).SetEase(Ease::Linear);
        inUpdate = false;
    }
    void LateUpdate() override {
        if (inLate && !made.IsActive()) made = probe.To(1.f, 1.f).SetEase(Ease::Linear);
        inLate = false;
    }
};
}  // namespace

// Shows that a new tween's first step depends on where in the frame it was made. The tween phase
// lies between Update and LateUpdate, so one made in Update advances in that same frame and one
// made in LateUpdate waits for the next.
TEST_F(TweenFixture, FirstUpdateAfterCreationAddsThatFramesWholeDelta) {
    struct Row {
        const char* phase;
        int framesAfter;       // frames run after the one where the tween is created
        double elapsedFrames;  // elapsed, in frames, at the end of it
    };
    const Row rows[] = {
        {"outside a frame", 1, 1.0},
        {"in Update", 0, 1.0},      // the same frame's tween phase advances it by the whole frame
        {"in LateUpdate", 0, 0.0},  // after the tween phase: nothing yet
        {"in LateUpdate", 1, 1.0},
        {"in a tween callback", 1, 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.phase);
        Runtime local;
        auto* c = GameObject::Create("c")->AddComponent<Creator>();
        // Gets the component's first frame out of the way, so that the frames run below contain
        // just the creation being measured.
        local.RunFrames(1);  // Start runs
        const std::string phase = r.phase;
        Tween other;
        if (phase == "outside a frame") {
            c->made = c->probe.To(1.f, 1.f).SetEase(Ease::Linear);
        } else if (phase == "in Update") {
            c->inUpdate = true;
            local.RunFrames(1);
        } else if (phase == "in LateUpdate") {
            c->inLate = true;
            local.RunFrames(1);
        } else {
            // A zero-length tween that creates the measured one from its OnComplete.
            Probe dummy;
            // A zero-length tween completes in its first update, which places the creation inside
            // the tween pass. It is also finished before `dummy` goes out of scope, so its
            // captured pointer isn't used afterwards.
            other =
                dummy.To(1.f, 0.f).OnComplete([c] { c->made = c->probe.To(1.f, 1.f).SetEase(Ease::Linear); });
            local.RunFrames(1);
            EXPECT_EQ(c->made.Elapsed(), 0.0) << "not advanced in the pass that created it";
        }
        local.RunFrames(r.framesAfter);
        ASSERT_TRUE(c->made.IsActive());
        EXPECT_NEAR(c->made.Elapsed(), r.elapsedFrames * kFrame, 1e-9);
        // A linear tween from 0 to 1 over 1 s has a value equal to its elapsed seconds, so this
        // confirms that the time was also written and not merely counted.
        EXPECT_NEAR(c->probe.value, static_cast<float>(r.elapsedFrames * kFrame), 1e-6f);
    }
}

// At time scale 0 a scaled tween doesn't even get through its delay, while an unscaled one follows
// the real frame time through both delay and play.
TEST_F(TweenFixture, UnscaledTweensRunWhileTheGameIsPausedScaledOnesDoNot) {
    struct Row {
        bool unscaled;
        float expected;
        const char* why;
    };
    const Row rows[] = {
        {false, 0.f, "scaled time stands still at time scale 0"},
        {true, 1.f, "menus animate on real time"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Runtime local;
        Time::setTimeScale(0.f);
        Probe p;
        bool completed = false;
        p.To(1.f, 0.2f).SetDelay(0.1f).SetUpdate(r.unscaled).OnComplete([&] { completed = true; });
        local.RunFrames(18);  // 0.3 s of real time: the delay and the tween
        EXPECT_EQ(p.value, r.expected);
        EXPECT_EQ(completed, r.unscaled);
    }
}

// The 0.1 s delay is 6 frames, run as 3 + 2 + 1 so that the object can be moved in the middle of
// it. The start value must be the x = 4 read when the delay ends, not the 0 at creation.
TEST_F(TweenFixture, DelayTouchesNothingAndTheStartIsReadWhenItEnds) {
    int started = 0;
    long long startFrame = -1;
    Tween t = DOMoveX(tr, 10.f, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear).OnStart([&] {
        ++started;
        startFrame = Time::frameCount();
    });
    rt.RunFrames(3);
    tr->setPosition(Vector3(4.f, 1.f, 2.f));  // moved by someone else during the delay
    rt.RunFrames(2);
    EXPECT_EQ(tr->position(), Vector3(4.f, 1.f, 2.f)) << "untouched during the delay";
    EXPECT_TRUE(t.IsPlaying()) << "a tween in its delay counts as playing";
    EXPECT_EQ(t.Elapsed(), 0.0) << "elapsed does not include the delay";
    EXPECT_EQ(started, 0);
    rt.RunFrames(1);  // 0.1 s: the delay ends exactly, playing starts with no time left over
    EXPECT_EQ(started, 1);
    EXPECT_EQ(startFrame, 6);
    EXPECT_NEAR(tr->position().x, 4.f, 1e-4f);
    // Half of the way from 4 to 10 is 7; a start value captured at creation would have given 5.
    rt.RunFrames(3);  // half-way from where it was when the delay ended
    EXPECT_NEAR(tr->position().x, 7.f, 1e-4f);
    EXPECT_EQ(tr->position().y, 1.f) << "single-axis moves leave the other axes alone";
    rt.RunFrames(3);
    EXPECT_EQ(tr->position().x, 10.f);
    EXPECT_EQ(started, 1);
}

// A loop of 0.1 s is 6 frames, so frame 8 is 2 frames, a third, into loop 2. Restart gives 1/3,
// Yoyo plays back to 1 - 1/3 = 2/3, and Incremental adds the finished loop for 1 + 1/3.
TEST_F(TweenFixture, LoopTypesDecideWhereLaterLoopsGo) {
    struct Row {
        LoopType type;
        float inSecondLoop;  // at 8/60 s: a third of the way through loop 2
        float atEnd;
        const char* why;
    };
    const Row rows[] = {
        {LoopType::Restart, 1.f / 3.f, 1.f, "starts over"},
        {LoopType::Yoyo, 2.f / 3.f, 0.f, "plays back: two loops end at the start"},
        {LoopType::Incremental, 4.f / 3.f, 2.f, "continues from the last end"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Probe p;
        int steps = 0, completes = 0;
        Tween t = p.To(1.f, 0.1f)
                      .SetEase(Ease::Linear)
                      .SetLoops(2, r.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        rt.RunFrames(8);
        EXPECT_NEAR(p.value, r.inSecondLoop, 1e-5f);
        EXPECT_EQ(t.CompletedLoops(), 1);
        // Passing false asks for the time inside the current loop, 2 frames here, instead of the
        // total over all loops.
        EXPECT_NEAR(t.Elapsed(false), 2.0 * kFrame, 1e-7) << "within the loop";
        rt.RunFrames(4);
        EXPECT_EQ(p.value, r.atEnd) << "exactly";
        // The last loop fires OnStepComplete too, in addition to OnComplete, hence two steps for
        // two loops.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

// With -1 loops there is no end: OnComplete doesn't fire, the total duration is infinite, and only
// the length of a single loop stays finite.
TEST_F(TweenFixture, EndlessLoopsKeepGoing) {
    Probe p;
    int steps = 0;
    bool completed = false;
    Tween t =
        p.To(1.f, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    t.OnComplete([&] { completed = true; });
    rt.RunFrames(603);  // 10.05 s: a hundred loops and half of the next, which plays forwards
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 100);
    EXPECT_EQ(steps, 100);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(p.value, 0.5f, 1e-3f);
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_DOUBLE_EQ(t.Duration(false), 0.1f);
    // Complete has to leave an endless tween running, since there is no final value to write;
    // killing it or stopping it part-way would be wrong.
    t.Complete();  // no end to jump to
    EXPECT_TRUE(t.IsActive());
}

// A frame longer than a loop must not swallow callbacks. OnStepComplete fires for each of the five
// loops that the frame finished, but OnUpdate fires once, because there was one update, and it
// comes before the steps.
TEST(TweenCallbackTest, OneFrameFiresCallbacksInOrderAndEveryLoopItFinished) {
    Runtime rt;
    rt.setFrameSeconds(0.05f);
    std::vector<std::string> order;
    float v = 0.f;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.01f)
        .SetLoops(5)
        .OnStart([&] { order.push_back("start"); })
        .OnUpdate([&] { order.push_back("update"); })
        .OnStepComplete([&] { order.push_back("step"); })
        .OnComplete([&] { order.push_back("complete"); })
        .OnKill([&] { order.push_back("kill"); });
    rt.RunFrames(1);  // one 0.05 s frame covers all five 0.01 s loops
    const std::vector<std::string> expected = {"start", "update", "step",     "step", "step",
                                               "step",  "step",   "complete", "kill"};
    EXPECT_EQ(order, expected);
}
