// Sequences: where items land on the timeline, carried overshoot, callbacks, loops, nesting rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {
// The bounce of the game's buttons: three scale steps of 0.1 s + 0.12 s + 0.1 s.
Sequence Bounce(Transform* t) {
    // Each step names an absolute scale and starts from wherever the step before ended: 1 to 1.25,
    // then to 0.9, then to 1.1. No ease is set, so every step runs on the default one, which the
    // OutQuad helper below reproduces.
    Sequence s = DOTween::Sequence();
    s.Append(DOScale(t, 1.25f, 0.1f)).Append(DOScale(t, 0.9f, 0.12f)).Append(DOScale(t, 1.1f, 0.1f));
    return s;
}
// Repeating the formula here keeps the expected scales independent of the Easing class that the
// tweens themselves run through.
float OutQuad(float t) {
    return 1.f - (1.f - t) * (1.f - t);
}
}  // namespace

TEST_F(TweenFixture, StepsCarryTheirOvershootAndTheSequenceEndsAt032Seconds) {
    // -1 can't be a frame number, so it stands for "not completed yet" in the check on every row.
    long long completedAt = -1;
    Sequence s = Bounce(tr);
    s.OnComplete([&] { completedAt = Time::frameCount(); });
    EXPECT_NEAR(s.Duration(), 0.32, 1e-6);
    struct Row {
        int frame;
        float scale;
        const char* why;
    };
    // Each value is start + change * OutQuad(time into the step / length of the step). On frame 14
    // that is 14/60 - 0.22 = 0.0133 s into step three, so OutQuad(0.133) = 0.249 and the scale is
    // 0.9 + 0.2 * 0.249 = 0.950. If the time left over from step two were dropped, the scale would
    // still be 0.9.
    const Row rows[] = {
        {1, 1.f + 0.25f * OutQuad(1.f / 6.f), "first step, one frame in"},
        {6, 1.25f, "6/60 s reaches the end of step one exactly"},
        {7, 1.25f - 0.35f * OutQuad((7.f / 60.f - 0.1f) / 0.12f), "step two starts from 1.25, 1/60 s in"},
        {13, 1.25f - 0.35f * OutQuad((13.f / 60.f - 0.1f) / 0.12f), "step two nearly done"},
        {14, 0.9f + 0.2f * OutQuad((14.f / 60.f - 0.22f) / 0.1f),
         "the frame that ends step two is already 1/75 s into step three"},
        {19, 0.9f + 0.2f * OutQuad((19.f / 60.f - 0.22f) / 0.1f), "19/60 < 0.32: not yet"},
        {20, 1.1f, "20/60 >= 0.32: done, exactly"},
    };
    int frame = 0;
    for (const Row& r : rows) {
        // Rows hold absolute frame numbers while RunFrames counts from the present one, so the
        // rows must stay in ascending order.
        rt.RunFrames(r.frame - frame);
        frame = r.frame;
        EXPECT_NEAR(tr->localScale().x, r.scale, 2e-5f) << "frame " << r.frame << ": " << r.why;
        EXPECT_EQ(completedAt, r.frame == 20 ? 20 : -1) << "frame " << r.frame;
    }
    // The rows compare x within a tolerance. The final value has to match on all three axes, which
    // the single-number DOScale drives together.
    EXPECT_EQ(tr->localScale(), Vector3(1.1f, 1.1f, 1.1f));
    // Nobody kills the sequence: reaching the end is enough to make its handle inactive.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, ItemsLandWhereAppendJoinInsertAndIntervalsPutThem) {
    struct Row {
        const char* what;
        // A plain function pointer is enough because no builder captures anything; each gets its
        // sequence and transform as arguments.
        void (*build)(Sequence&, Transform*);
        double length;
        float xAt6, yAt6;  // positions after 0.1 s (Linear tweens of 0.2 s to x = 1 / y = 1)
    };
    const Row rows[] = {
        {"Append then Append: one after the other",
         [](Sequence& s, Transform* t) {
             // At 0.1 s x is halfway through its 0.2 s and y, due at 0.2 s, hasn't moved.
             s.Append(DOMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear))
                 .Append(DOMoveY(t, 1.f, 0.2f).SetEase(Ease::Linear));
         },
         0.4, 0.5f, 0.f},
        {"Join starts with the last item",
         [](Sequence& s, Transform* t) {
             s.Append(DOMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear))
                 .Join(DOMoveY(t, 1.f, 0.2f).SetEase(Ease::Linear));
         },
         0.2, 0.5f, 0.5f},
        {"Insert at a time, not extending past the longest",
         [](Sequence& s, Transform* t) {
             // y runs from 0.05 s to 0.15 s, so it is halfway at 0.1 s. It ends before x does,
             // which leaves the length at 0.2 s.
             s.Append(DOMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear))
                 .Insert(0.05f, DOMoveY(t, 1.f, 0.1f).SetEase(Ease::Linear));
         },
         0.2, 0.5f, 0.5f},
        {"AppendInterval leaves a gap",
         [](Sequence& s, Transform* t) {
             // x starts at 0.05 s, so by 0.1 s it has used 0.05 of its 0.2 s: a quarter of the
             // way.
             s.AppendInterval(0.05f).Append(DOMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear));
         },
         0.25, 0.25f, 0.f},
        {"PrependInterval pushes everything later",
         [](Sequence& s, Transform* t) {
             // The interval is added after the move but still shifts it, so the result equals that
             // of the AppendInterval row.
             s.Append(DOMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear)).PrependInterval(0.05f);
         },
         0.25, 0.25f, 0.f},
        {"Prepend puts a tween first and the rest after it",
         [](Sequence& s, Transform* t) {
             // y fills the first 0.05 s and is finished at 0.1 s, while x has been pushed back to
             // 0.05 s and stands at a quarter.
             s.Append(DOMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear))
                 .Prepend(DOMoveY(t, 1.f, 0.05f).SetEase(Ease::Linear));
         },
         0.25, 0.25f, 1.f},
        {"a delay on a nested tween counts in its length",
         [](Sequence& s, Transform* t) {
             s.Append(DOMoveX(t, 1.f, 0.2f).SetEase(Ease::Linear).SetDelay(0.05f));
         },
         0.25, 0.25f, 0.f},
        {"nested loops count in its length",
         [](Sequence& s, Transform* t) {
             // Two loops of 0.05 s make 0.1 s, so the sixth frame lands on the end of the second
             // loop and x is at its end value.
             s.Append(DOMoveX(t, 1.f, 0.05f).SetEase(Ease::Linear).SetLoops(2));
         },
         0.1, 1.f, 0.f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The runtime has to come before the object and the tweens. Neither Create nor DOTween
        // takes a runtime as an argument, yet it is local that advances them below.
        Runtime local;
        Transform* t = GameObject::Create("t")->transform();
        Sequence s = DOTween::Sequence();
        r.build(s, t);
        EXPECT_NEAR(s.Duration(), r.length, 1e-6);
        local.RunFrames(6);
        EXPECT_NEAR(t->position().x, r.xAt6, 1e-5f);
        EXPECT_NEAR(t->position().y, r.yAt6, 1e-5f);
    }
}

TEST_F(TweenFixture, CallbacksRunWhenTheTimelinePassesThem) {
    std::vector<std::pair<std::string, long long>> calls;
    // The name is captured by value because the parameter is gone by the time the callback runs;
    // the shared list is captured by reference so that all entries end up in one order.
    auto mark = [&calls](const char* name) {
        return [&calls, name] { calls.emplace_back(name, Time::frameCount()); };
    };
    Sequence s = DOTween::Sequence();
    // The callbacks are added out of time order on purpose of the check: the timeline sorts them.
    // The move fills 0 to 0.1 s, so its callback falls on frame 6 and the inserted one on frame 3.
    // A prepended callback has no length and shifts nothing. The interval then moves the end to
    // 0.2 s, frame 12.
    s.Append(DOMoveX(tr, 1.f, 0.1f))
        .AppendCallback(mark("after step"))
        .InsertCallback(0.05f, mark("at 0.05"))
        .PrependCallback(mark("first"))
        .AppendInterval(0.1f)
        .AppendCallback(mark("last"));
    s.OnComplete(mark("complete"));
    rt.RunFrames(12);
    // The callback at time 0 waits for the first update instead of running while the sequence is
    // built. On frame 12 the last item's callback comes before the sequence's own completion.
    const std::vector<std::pair<std::string, long long>> expected = {
        {"first", 1}, {"at 0.05", 3}, {"after step", 6}, {"last", 12}, {"complete", 12}};
    EXPECT_EQ(calls, expected);
}

TEST_F(TweenFixture, YoyoSequenceComesBackAndRestartReplaysItsCallbacks) {
    struct Row {
        LoopType type;
        float endScale;
        int callbackRuns;
        const char* why;
    };
    const Row rows[] = {
        {LoopType::Yoyo, 1.f, 2, "plays back to the start; the callback runs again on the way back"},
        {LoopType::Restart, 1.1f, 2, "starts over from the start values: the callback runs each loop"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Runtime local;
        Transform* t = GameObject::Create("t")->transform();
        int runs = 0, steps = 0;
        Sequence s = Bounce(t);
        // The callback sits at 0.15 s of a 0.32 s pass. Yoyo meets it again at 0.32 + 0.17 = 0.49
        // s and Restart at 0.32 + 0.15 = 0.47 s, so both count two runs. SetLoops applies to the
        // whole sequence, not to its last item.
        s.InsertCallback(0.15f, [&] { ++runs; }).SetLoops(2, r.type).OnStepComplete([&] { ++steps; });
        local.RunFrames(33);  // frame 33: 13 frames before the end of the second loop at 0.64 s
        if (r.type == LoopType::Yoyo) {
            // Frame 33 of a yoyo is 0.64 - 33/60 = 0.09 s before the end, mirroring 0.09 s in:
            // step one, 0.09 / 0.1 of the way.
            EXPECT_NEAR(t->localScale().x, 1.f + 0.25f * OutQuad(0.9f), 1e-3f);
        }
        local.RunFrames(6);  // frame 39 >= 0.64 s
        EXPECT_NEAR(t->localScale().x, r.endScale, 1e-6f);
        EXPECT_EQ(runs, r.callbackRuns);
        // One call for each loop of the sequence, the last included; the three scale steps inside
        // a loop don't add to it.
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenFixture, RestartLoopsOfASequenceRewindEveryStepToItsCapturedStart) {
    Sequence s = Bounce(tr);
    s.SetLoops(3);
    rt.RunFrames(21);  // 0.35 s: second loop, 0.03 s in, first step again
    // 0.03 s into step one gives OutQuad(0.3) = 0.51 and a scale of 1.1275. Starting again from
    // the 1.1 where the first loop ended would give 1.1 + 0.15 * 0.51 = 1.1765, far outside the
    // tolerance.
    EXPECT_NEAR(tr->localScale().x, 1.f + 0.25f * OutQuad((21.f / 60.f - 0.32f) / 0.1f), 1e-4f);
    rt.RunFrames(40);  // 61/60 s > 0.96 s
    EXPECT_EQ(tr->localScale().x, 1.1f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, NestedTweensBelongToTheirSequence) {
    Tween inner = DOMoveX(tr, 1.f, 0.1f);
    Sequence s = DOTween::Sequence();
    // The trailing interval keeps the sequence running after the inner tween has finished at 0.1
    // s. That leaves something to kill at the end of the test.
    s.Append(inner).AppendInterval(0.1f);
    rt.RunFrames(3);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(inner.IsPlaying());
    {
        // The capture covers just the refused calls and ends with this block, before the frames go
        // on.
        LogCapture log;
        inner.Pause();
        inner.Kill();
        inner.SetDelay(1.f);
        EXPECT_TRUE(log.Contains("sequence"));
    }
    rt.RunFrames(3);
    // Had Pause or Kill taken effect at frame 3, the tween could not be complete at frame 6. Its
    // handle remains usable here because the sequence still holds it.
    EXPECT_TRUE(inner.IsComplete()) << "refused controls left it alone";
    EXPECT_EQ(tr->position().x, 1.f);
    s.Kill();
    EXPECT_FALSE(inner.IsActive()) << "killing the sequence kills what it holds";
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenFixture, SequencesInSequencesPlayInline) {
    Sequence inner = DOTween::Sequence();
    // The second move starts from the x = 1 the first one reaches, so the inner sequence ends on x
    // = 2 after 0.2 s.
    inner.Append(DOMoveX(tr, 1.f, 0.1f)).Append(DOMoveX(tr, 2.f, 0.1f));
    Sequence outer = DOTween::Sequence();
    long long innerDone = -1, outerDone = -1;
    inner.OnComplete([&] { innerDone = Time::frameCount(); });
    // The inner sequence fills 0.05 s to 0.25 s, ending on frame 15, and the y move ends at 0.3 s
    // on frame 18. Being nested doesn't stop the inner one from reporting its own completion.
    outer.AppendInterval(0.05f).Append(inner).Append(DOMoveY(tr, 3.f, 0.05f));
    outer.OnComplete([&] { outerDone = Time::frameCount(); });
    EXPECT_NEAR(outer.Duration(), 0.3, 1e-6);
    rt.RunFrames(18);
    EXPECT_EQ(innerDone, 15);
    EXPECT_EQ(outerDone, 18);
    EXPECT_EQ(tr->position(), Vector3(2.f, 3.f, 0.f));
}

TEST_F(TweenFixture, ASequenceIsBuiltBeforeItPlaysAndTakesOnlyFreshTweens) {
    struct Row {
        const char* what;
        // True means the rule was broken, so the loop below expects false from every row.
        bool (*attempt)(Runtime&, Transform*);  // returns whether the refused item changed anything
    };
    const Row rows[] = {
        {"a tween that already played",
         [](Runtime& r, Transform* t) {
             Tween started = DOMoveX(t, 1.f, 1.f);
             r.RunFrames(1);
             Sequence s = DOTween::Sequence();
             s.Append(started);
             // An empty sequence has length 0, so any other length means the tween was taken in.
             // The refused tween must also go on playing by itself.
             return s.Duration() != 0.0 || !started.IsPlaying();
         }},
        {"adding to a sequence that already played",
         [](Runtime& r, Transform* t) {
             Sequence s = DOTween::Sequence();
             s.Append(DOMoveX(t, 1.f, 1.f));
             r.RunFrames(1);
             Tween late = DOMoveY(t, 1.f, 0.5f);
             s.Append(late);
             // Had the late tween been accepted, the length would have grown from 1 to 1.5.
             return s.Duration() != 1.0;
         }},
        {"a tween already in another sequence",
         [](Runtime&, Transform* t) {
             Tween x = DOMoveX(t, 1.f, 1.f);
             Sequence a = DOTween::Sequence(), b = DOTween::Sequence();
             a.Append(x);
             b.Append(x);
             // The first owner keeps its tween and its length of 1; the second sequence stays
             // empty.
             return b.Duration() != 0.0 || a.Duration() != 1.0;
         }},
        {"a sequence into itself",
         [](Runtime&, Transform*) {
             Sequence s = DOTween::Sequence();
             // Accepting this would make the sequence its own child, with a length that depends on
             // itself.
             s.Append(s);
             return s.Duration() != 0.0;
         }},
        {"an endless tween plays once",
         [](Runtime&, Transform* t) {
             Sequence s = DOTween::Sequence();
             // Unlike the other rows, this item is taken in. Endless loops would leave no end to
             // place later items after, so it counts as one pass of 0.5 s, with a log line.
             s.Append(DOMoveX(t, 1.f, 0.5f).SetLoops(-1));
             return s.Duration() != 0.5;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Runtime local;
        Transform* t = GameObject::Create("t")->transform();
        // The capture has to exist before the attempt, since the message is logged during it.
        LogCapture log;
        EXPECT_FALSE(r.attempt(local, t));
        EXPECT_FALSE(log.lines().empty()) << "a refusal is logged";
    }
}
