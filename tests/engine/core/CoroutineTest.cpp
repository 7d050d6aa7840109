// Timed sequences and delayed calls: when waits resume, what stops them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Steps coroutines and delayed calls frame by frame, checking on which frame each one resumes and
// what ends it early. Seq holds most of the sequences; they write their progress to step and
// resumedAtFrame, which the tests read between calls to RunFrames. StartCoroutine runs a sequence
// up to its first wait, and the rest runs only as a Runtime advances frames. The expected counts
// rest on frames of 1/60 s multiplied by the time scale the test has set.
struct Seq : Behaviour {
    int step = 0;
    // Stays -1 until a wait ends, so a sequence that never resumes cannot match an expected frame
    // count.
    long long resumedAtFrame = -1;
    Coroutine WaitThenMark(float seconds) {
        step = 1;
        co_await WaitForSeconds(seconds);
        step = 2;
        resumedAtFrame = Time::frameCount();
    }
    Coroutine RealtimeWait(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        step = 2;
        resumedAtFrame = Time::frameCount();
    }
    // Never ends by itself: step rises once per resume, so a frozen step or a running count of
    // zero must come from an outside stop.
    Coroutine Forever() {
        for (;;) {
            ++step;
            co_await NextFrame{};
        }
    }
    Coroutine Child() {
        co_await WaitForSeconds(0.1f);
        step += 10;
    }
    Coroutine Parent() {
        co_await Child();
        step += 1;
    }
    // The object is deactivated from within its own running sequence, so the coroutine's state has
    // to stay alive until the next wait.
    Coroutine DeactivateSelfThenContinue() {
        gameObject()->SetActive(false);
        step = 1;  // runs: the stop takes effect at the next wait
        co_await NextFrame{};
        step = 2;  // never runs
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    Runtime rt;
    // Initialised after rt, because the object must be created while a Runtime exists.
    Seq* seq = GameObject::Create("seq")->AddComponent<Seq>();
};
}  // namespace

TEST_F(CoroutineTest, WaitForSecondsResumesOnTheFrameTheTimeIsReached) {
    struct Row {
        float timeScale;
        float seconds;
        long long framesAfterStart;  // at 1/60 s per frame
        const char* why;
    };
    const Row rows[] = {
        {1.f, 0.1f, 6, "0.1 s is six 1/60 s frames"},
        {1.f, 0.5f, 30, "exact multiple of the frame time must not slip a frame"},
        {0.5f, 0.1f, 12, "half speed doubles the frames"},
        {1.f, 0.f, 1, "a zero wait still yields one frame"},
    };
    for (const Row& r : rows) {
        Runtime local;
        // At scale 0.5 a frame adds 1/120 s, so 0.1 s takes 12 frames.
        Time::setTimeScale(r.timeScale);
        auto* s = GameObject::Create("s")->AddComponent<Seq>();
        const long long start = Time::frameCount();
        s->StartCoroutine(s->WaitThenMark(r.seconds));
        EXPECT_EQ(s->step, 1) << "runs at once up to the first wait";
        // Far beyond the longest row (30 frames), so a late resume shows up as a wrong frame
        // number.
        local.RunFrames(200);
        EXPECT_EQ(s->resumedAtFrame - start, r.framesAfterStart) << r.why;
    }
}

TEST_F(CoroutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealtimeWaitsDoNot) {
    Time::setTimeScale(0.f);
    auto* other = GameObject::Create("o")->AddComponent<Seq>();
    seq->StartCoroutine(seq->WaitThenMark(0.1f));
    other->StartCoroutine(other->RealtimeWait(0.1f));
    // 60 frames are 1 s of real time, ten times the realtime wait, but add no scaled time.
    rt.RunFrames(60);
    EXPECT_EQ(seq->step, 1);
    EXPECT_EQ(other->step, 2);
    Time::setTimeScale(1.f);
    // The frozen frames counted for nothing, so the full 0.1 s is still to come: six frames.
    rt.RunFrames(6);
    EXPECT_EQ(seq->step, 2);
}

TEST_F(CoroutineTest, WhatStopsASequence) {
    struct Row {
        std::function<void(Seq*)> act;
        bool stops;
        const char* why;
    };
    const Row rows[] = {
        {[](Seq* s) { s->setEnabled(false); }, false, "disabling only the behaviour keeps it running"},
        {[](Seq* s) { s->gameObject()->SetActive(false); }, true, "deactivating the object stops it"},
        {[](Seq* s) { s->transform()->parent()->gameObject()->SetActive(false); }, true,
         "deactivating a parent stops it"},
        {[](Seq* s) { Object::Destroy(s->gameObject()); }, true, "destroying the object stops it"},
        {[](Seq* s) { s->StopAllCoroutines(); }, true, "StopAllCoroutines"},
    };
    for (const Row& r : rows) {
        Runtime local;
        GameObject* parent = GameObject::Create("parent");
        GameObject* go = GameObject::Create("s");
        // The row that deactivates the parent dereferences transform()->parent(), so each row's
        // object gets one.
        go->transform()->SetParent(parent->transform());
        auto* s = go->AddComponent<Seq>();
        s->StartCoroutine(s->Forever());
        local.RunFrames(2);
        const int before = s->step;
        // The destroy row leaves s dangling; the Ref reads empty instead, which the check below
        // relies on.
        Ref<Seq> ref(s);
        r.act(s);
        local.RunFrames(3);
        if (r.stops) {
            if (ref) {
                EXPECT_EQ(ref->step, before) << r.why;
            }
            // Also covers the destroyed object, whose step can no longer be read.
            EXPECT_EQ(local.runningCoroutineCount(), 0u) << r.why;
        } else {
            EXPECT_EQ(ref->step, before + 3) << r.why;
        }
    }
}

TEST_F(CoroutineTest, StoppingItselfFromInsideIsSafe) {
    seq->StartCoroutine(seq->DeactivateSelfThenContinue());
    rt.RunFrames(3);
    EXPECT_EQ(seq->step, 1);
    EXPECT_EQ(rt.runningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, AwaitingAChildResumesAfterTheChildEnds) {
    seq->StartCoroutine(seq->Parent());
    // 5/60 s is about 0.083 s, short of the child's 0.1 s. Two more frames pass it, and 10 + 1
    // shows that both bodies finished.
    rt.RunFrames(5);
    EXPECT_EQ(seq->step, 0);
    rt.RunFrames(2);
    EXPECT_EQ(seq->step, 11);
}

TEST_F(CoroutineTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = false;
    struct U : Behaviour {
        bool* flag;
        bool done = false;
        Coroutine Run() {
            co_await WaitUntil([this] { return *flag; });
            done = true;
        }
    };
    auto* u = GameObject::Create("u")->AddComponent<U>();
    // Must be set before StartCoroutine, since the condition dereferences the pointer.
    u->flag = &flag;
    u->StartCoroutine(u->Run());
    rt.RunFrames(3);
    EXPECT_FALSE(u->done);
    flag = true;
    rt.RunFrames(1);
    EXPECT_TRUE(u->done);
}

TEST_F(CoroutineTest, InvokeRunsOnScaledTimeAndIsDroppedWithItsOwner) {
    int calls = 0;
    seq->Invoke([&] { ++calls; }, 0.5f);
    Time::setTimeScale(0.f);
    rt.RunFrames(60);
    EXPECT_EQ(calls, 0);
    Time::setTimeScale(1.f);
    // Exactly 0.5 s of scaled time; the 60 frames at scale zero brought the call no closer.
    rt.RunFrames(30);
    EXPECT_EQ(calls, 1);

    int repeats = 0;
    seq->InvokeRepeating([&] { ++repeats; }, 0.f, 0.25f);
    rt.RunFrames(30);  // fires at 0, 0.25 (and 0.5 lands on the last frame)
    EXPECT_EQ(repeats, 3);
    Object::Destroy(seq->gameObject());
    // One second holds four more intervals of 0.25 s, so a repeat that outlived its owner would
    // raise the count.
    rt.RunFrames(60);
    EXPECT_EQ(repeats, 3);
}

TEST_F(CoroutineTest, CancelInvokeDropsPendingCalls) {
    int calls = 0;
    auto h = seq->Invoke([&] { ++calls; }, 0.1f);
    // Adds 10 rather than 1, so the total tells which call ran: 10 for this one alone, 11 for
    // both.
    seq->Invoke([&] { calls += 10; }, 0.1f);
    seq->CancelInvoke(h);
    rt.RunFrames(10);
    EXPECT_EQ(calls, 10);
    seq->Invoke([&] { ++calls; }, 0.1f);
    // Without a handle it drops whatever is pending on this behaviour, at once: IsInvoking is
    // false before another frame runs.
    seq->CancelInvoke();
    EXPECT_FALSE(seq->IsInvoking());
    rt.RunFrames(10);
    EXPECT_EQ(calls, 10);
}
