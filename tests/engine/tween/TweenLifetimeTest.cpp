// Killing, completing and controlling tweens; handles after death; targets that die; callbacks
// that kill and create tweens; bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using tweentest::FakeGroup;
using tweentest::TweenFixture;

// Each row kills one tween a quarter of the way through and checks the value, the callbacks and
// the count against a bystander on another object. Killing at frame 15 of a linear 0 to 10 move
// over 1 s leaves x at 15/60 * 10 = 2.5; the completing form writes 10 and fires OnComplete first.
TEST(TweenKillTest, KillLeavesTheValueOrJumpsToTheEndAndOnlyThenCompletes) {
    struct Row {
        const char* how;
        bool complete;
        // Kills the mover; returns what the call reported killing (handle kills report 1).
        int (*kill)(Tween&, Transform*, bool);
        // False just for the KillAll rows. Their lambdas subtract 1 because the bystander is
        // counted too: two killed minus one leaves the 1 that the shared check expects.
        bool bystanderSurvives;
    };
    const Row rows[] = {
        {"handle", false,
         [](Tween& t, Transform*, bool c) {
             t.Kill(c);
             return 1;
         },
         true},
        {"handle", true,
         [](Tween& t, Transform*, bool c) {
             t.Kill(c);
             return 1;
         },
         true},
        {"by target", false, [](Tween&, Transform* tr, bool c) { return DOTween::Kill(tr, c); }, true},
        {"by target", true, [](Tween&, Transform* tr, bool c) { return DOKill(tr, c); }, true},
        {"by string id", false,
         [](Tween&, Transform*, bool c) { return DOTween::Kill(std::string("mover"), c); }, true},
        {"by string id", true, [](Tween&, Transform*, bool c) { return DOTween::Kill("mover", c); }, true},
        {"by int id", true, [](Tween&, Transform*, bool c) { return DOTween::Kill(7, c); }, true},
        {"all", false, [](Tween&, Transform*, bool c) { return DOTween::KillAll(c) - 1; }, false},
        {"all", true, [](Tween&, Transform*, bool c) { return DOTween::KillAll(c) - 1; }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.how) + (r.complete ? ", completing" : ""));
        Runtime rt;
        Transform* mover = GameObject::Create("mover")->transform();
        Transform* other = GameObject::Create("other")->transform();
        int completes = 0, kills = 0;
        Tween t =
            DOMoveX(mover, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
                ++kills;
            });
        // A tween gets either the number or the string as its id here, so the int row proves that
        // the match was made on 7 and not on "mover".
        if (std::string(r.how) == "by int id")
            t.SetId(7);
        else
            t.SetId("mover");
        Tween bystander = DOMoveX(other, 10.f, 1.f).SetEase(Ease::Linear).SetId("other");
        rt.RunFrames(15);
        // The kill happens between frames, so its effects must be visible as soon as the call
        // returns, without waiting for another update.
        EXPECT_EQ(r.kill(t, mover, r.complete), 1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(bystander.IsActive(), r.bystanderSurvives) << "only the matching tweens die";
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(completes, r.complete ? 1 : 0);
        const float expected = r.complete ? 10.f : 2.5f;
        EXPECT_NEAR(mover->position().x, expected, 1e-5f);
        // Frames 16 to 75 run past the 1 s end, so a tween that was only marked dead but still
        // updated would move x or fire a second callback here.
        rt.RunFrames(60);
        EXPECT_NEAR(mover->position().x, expected, 1e-5f) << "nothing moves it afterwards";
        EXPECT_EQ(completes, r.complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
    }
}

// A handle refers to a tween without keeping it alive, so after Kill the original, its copy and a
// default-constructed handle must behave alike: queries give false or zero, and setters and
// controls do nothing.
TEST_F(TweenFixture, AKilledTweensHandleReadsInactiveAndIgnoresEveryCall) {
    Tween t = DOMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear);
    Tween copy = t;
    rt.RunFrames(6);
    t.Kill();
    // The value after 6 frames, about 1, is the reference: neither Restart (back to 0) nor
    // Complete and Kill(true) (on to 10) may move it below.
    const float x = tr->position().x;
    int calls = 0;
    for (Tween h : {t, copy, Tween{}}) {
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(static_cast<bool>(h));
        EXPECT_FALSE(h.IsPlaying());
        EXPECT_FALSE(h.IsComplete());
        EXPECT_EQ(h.Elapsed(), 0.0);
        EXPECT_EQ(h.Duration(), 0.0);
        EXPECT_EQ(h.Loops(), 0);
        // Setters on a dead handle must still return something chainable, so that a chain written
        // for a live tween runs to its end without a check at each link.
        h.SetEase(Ease::InBack).SetLoops(3).SetDelay(1.f).OnComplete([&] { ++calls; }).Play().Restart();
        h.Complete();
        h.Kill(true);
    }
    rt.RunFrames(60);
    EXPECT_EQ(tr->position().x, x);
    EXPECT_EQ(calls, 0);
}

// Both tweens are the first one made in their runtime, the case in which a handle that identified
// a tween merely by its position would mistake the new one for its own.
TEST(TweenHandleTest, AHandleFromAnEarlierRuntimeFindsNothingInTheNextOne) {
    Tween old;
    {
        Runtime first;
        float v = 0.f;
        // The handle is stored outside the scope on purpose: it outlives the runtime that owned
        // its tween.
        old = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
        first.RunFrames(1);
        EXPECT_TRUE(old.IsActive());
    }
    Runtime second;
    float w = 0.f;
    Tween fresh = Tween::To([&] { return w; }, [&](float x) { w = x; }, 1.f, 1.f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_NE(old, fresh);
    // Killing through the stale handle must be a no-op; the next check fails if it reaches the new
    // runtime's tween.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

// Every row ends with the tween killed once and not completed, whichever way its object goes. Rows
// that don't destroy the object themselves follow a fixed timetable: three frames of play,
// Destroy, one frame in which the object goes, and one more in which the tween notices.
TEST(TweenTargetTest, ATweenWhoseTargetIsDestroyedIsKilledAndNeverTouchesIt) {
    struct Row {
        const char* how;
        // Makes the tween on an object of the scene and returns it; `doomed` is the object that
        // goes, destroyDuringRun whether the tween itself destroys it.
        std::function<Tween(GameObject* doomed)> make;
        bool destroyDuringRun;
    };
    const Row rows[] = {
        {"a transform tween, object destroyed at the end of a frame",
         [](GameObject* g) { return DOMove(g->transform(), Vector3(5, 5, 5), 1.f); }, false},
        {"a paused tween", [](GameObject* g) { return DOScale(g->transform(), 3.f, 1.f).Pause(); }, false},
        {"a fade on a component",
         [](GameObject* g) { return DOFade(g->AddComponent<FakeGroup>(), 0.f, 1.f); }, false},
        {"Tween::To linked to its owner",
         [](GameObject* g) {
             // The two lambdas hold a bare pointer that the tween can't inspect. SetTarget is what
             // ties the tween to the component's life; without it the setter would go on writing
             // through a dangling pointer.
             auto* group = g->AddComponent<FakeGroup>();
             return Tween::To([group] { return group->alpha(); }, [group](float a) { group->setAlpha(a); },
                              0.f, 1.f)
                 .SetTarget(group);
         },
         false},
        {"a step of a sequence: the sequence dies",
         [](GameObject* g) {
             Sequence s = DOTween::Sequence();
             // The interval fills the first three 1/60 s frames, so the object is marked for
             // destruction just as the step that uses it is due. The step can't be dropped alone:
             // its missing target ends the whole sequence.
             s.AppendInterval(0.05f).Append(DOMoveX(g->transform(), 5.f, 1.f));
             return Tween(s);
         },
         false},
        {"destroyed at once by its own OnUpdate",
         [](GameObject* g) {
             Tween t = DOMoveX(g->transform(), 5.f, 1.f);
             // The object disappears inside the tween's own update, so after the callback returns
             // the update must not use the target again without checking that it still exists.
             t.OnUpdate([g] { Object::DestroyImmediate(g); });
             return t;
         },
         true},
        {"destroyed at once by one step of a sequence while the steps joined to it are running",
         [](GameObject* g) {
             Tween first = DOMoveX(g->transform(), 5.f, 1.f);
             // On its second update: the joined steps have started and are written next.
             first.OnUpdate([g, updates = 0]() mutable {
                 if (++updates == 2) Object::DestroyImmediate(g);
             });
             Sequence s = DOTween::Sequence();
             s.Append(first).Join(DOMoveY(g->transform(), 5.f, 1.f)).Join(DOScale(g->transform(), 2.f, 1.f));
             return Tween(s);
         },
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        Runtime rt;
        GameObject* doomed = GameObject::Create("doomed");
        int kills = 0, completes = 0;
        // For the sequence rows these callbacks sit on the sequence, not on its steps, so one kill
        // is expected however many steps it holds.
        Tween t = r.make(doomed).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
        rt.RunFrames(3);
        if (!r.destroyDuringRun) {
            EXPECT_TRUE(t.IsActive());
            Object::Destroy(doomed);
            rt.RunFrames(1);  // goes at the end of this frame
        }
        rt.RunFrames(1);  // the tween finds its target gone
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(kills, 1);
        // 120 frames are 2 s, longer than the longest row, the sequence of 0.05 + 1 s.
        rt.RunFrames(120);  // past every end: AddressSanitizer watches for any touch
        EXPECT_EQ(completes, 0);
        // The total also catches tweens left behind that the returned handle doesn't refer to.
        EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    }
}

// One loop lasts 0.1 s, or 6 frames, and the yoyo runs 0 to 10, back to 0 and to 10 again. Where x
// stops therefore shows at which callback the tween died: 10/6 is one frame of the first loop, and
// 10 is the far end.
TEST_F(TweenFixture, CallbacksMayKillTheirOwnTween) {
    struct Row {
        const char* callback;
        float x;  // where the tween left it
        int completes;
    };
    const Row rows[] = {
        {"OnStart", 0.f, 0},          // killed before its first write
        {"OnUpdate", 10.f / 6.f, 0},  // after the first write
        {"OnStepComplete", 10.f, 0},  // after the first loop (a yoyo is at the far end)
        {"OnComplete", 10.f, 1},      // after the last loop: 3 yoyo loops end at the far end
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.callback);
        // A fresh runtime for each row, created while the fixture's own is alive; objects and
        // tweens made from here on belong to this one, which is the one being stepped.
        Runtime local;
        Transform* t = GameObject::Create("t")->transform();
        int kills = 0, completes = 0;
        Tween tw = DOMoveX(t, 10.f, 0.1f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
        tw.OnKill([&] { ++kills; });
        const std::string cb = r.callback;
        // Captures the handle by reference, so the callback kills through the same variable that
        // the checks read afterwards.
        auto killSelf = [&tw] { tw.Kill(); };
        if (cb == "OnStart") tw.OnStart(killSelf);
        if (cb == "OnUpdate") tw.OnUpdate(killSelf);
        if (cb == "OnStepComplete") tw.OnStepComplete(killSelf);
        if (cb == "OnComplete")
            tw.OnComplete([&] {
                ++completes;
                // The tween is about to be auto-killed anyway. Killing it here as well must still
                // give a single OnKill, which the count at the end of the loop checks.
                tw.Kill();
            });
        else
            tw.OnComplete([&] { ++completes; });
        // All three loops take 18 frames, so 60 leave ample room for a tween that wrongly survived
        // its own kill to show itself.
        local.RunFrames(60);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_NEAR(t->position().x, r.x, 1e-4f);
        EXPECT_EQ(completes, r.completes);
        EXPECT_EQ(kills, 1);
    }
}

// Three changes to the set of tweens while it is being updated: a callback that kills one and adds
// one, a callback that restarts its own tween, and a callback that kills them all.
TEST_F(TweenFixture, CallbacksMayKillOthersCreateNewOnesAndRestartThemselves) {
    Transform* b = GameObject::Create("b")->transform();
    Transform* c = GameObject::Create("c")->transform();
    Tween later;  // created by a callback
    // Declared before the callback that captures it and assigned after `first` is made, since the
    // order of creation decides which of the two is updated first.
    Tween victim;
    Tween first = DOMoveX(tr, 1.f, 0.05f).OnComplete([&] {
        victim.Kill();
        later = DOMoveX(c, 1.f, 1.f).SetEase(Ease::Linear);
    });
    victim = DOMoveX(b, 1.f, 1.f).SetEase(Ease::Linear);  // after `first` in the update order
    // 0.05 s is three frames, so `first` completes in the third. The victim has moved in frames 1
    // and 2 only, which gives the 2/60 below.
    rt.RunFrames(3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_NEAR(b->position().x, 2.f / 60.f, 1e-6f) << "killed before its turn in the frame that killed it";
    EXPECT_TRUE(later.IsActive());
    EXPECT_EQ(c->position().x, 0.f) << "a tween made in a callback first moves next frame";
    rt.RunFrames(1);
    EXPECT_NEAR(c->position().x, 1.f / 60.f, 1e-6f);

    // A tween that restarts itself on completion runs for ever.
    int rounds = 0;
    // Declared apart from its assignment because the callback captures it by reference; by the
    // time the callback runs, the variable holds the finished handle.
    Tween looping;
    looping = DOScale(tr, 2.f, 0.05f).OnComplete([&] {
        ++rounds;
        looping.Restart();
    });
    rt.RunFrames(30);  // 0.5 s: ten rounds
    EXPECT_EQ(rounds, 10);
    // Restart from OnComplete has to cancel the auto-kill that would otherwise follow the
    // callback.
    EXPECT_TRUE(looping.IsActive());

    // KillAll from inside a callback, with more tweens due later in the same pass.
    DOMoveY(tr, 1.f, 0.05f).OnComplete([] { DOTween::KillAll(); });
    // Created after the tween that calls KillAll, so it is still waiting for its turn when it is
    // killed. The update pass must cope with its remaining entries dying under it.
    Tween last = DOMoveY(b, 5.f, 1.f);
    rt.RunFrames(3);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    EXPECT_FALSE(last.IsActive());
    EXPECT_FALSE(looping.IsActive());
}

// With auto-kill off a tween outlives its completion and can be replayed. The 0.1 s move takes 6
// frames, so 3 frames are half-way, x = 5.
TEST_F(TweenFixture, PausePlayRestartRewindAndCompleteOnAKeptTween) {
    int completes = 0, starts = 0;
    Tween t = DOMoveX(tr, 10.f, 0.1f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnStart([&] { ++starts; })
                  .OnComplete([&] { ++completes; });
    rt.RunFrames(3);
    EXPECT_NEAR(tr->position().x, 5.f, 1e-4f);
    t.Pause();
    // Ten frames would be more than enough to finish, so an unchanged x and an elapsed time of
    // 0.05 s show that the pause stops the clock as well as the writes.
    rt.RunFrames(10);
    EXPECT_NEAR(tr->position().x, 5.f, 1e-4f) << "paused";
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.05, 1e-6);
    t.Play();
    rt.RunFrames(3);
    EXPECT_EQ(tr->position().x, 10.f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()) << "kept: auto-kill is off";
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(completes, 1);

    // Restart writes the start value and resumes within the call, but OnStart belongs to the next
    // update. Code that relies on OnStart must not expect it to have run when Restart returns.
    t.Restart();
    EXPECT_EQ(tr->position().x, 0.f) << "back to the start value at once";
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(starts, 1) << "OnStart waits for the tween to play again";
    rt.RunFrames(3);
    EXPECT_NEAR(tr->position().x, 5.f, 1e-4f);
    EXPECT_EQ(starts, 2) << "OnStart again after Restart";
    t.Complete();
    EXPECT_EQ(tr->position().x, 10.f);
    EXPECT_EQ(completes, 2);
    t.Kill(true);  // already at the end: no second OnComplete
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(t.IsActive());

    // Leaves the default ease in place; just the two ends of the move are checked, and these don't
    // depend on the curve.
    Tween r = DOMoveZ(tr, 4.f, 0.1f).SetAutoKill(false);
    rt.RunFrames(4);
    r.Rewind();
    EXPECT_EQ(tr->position().z, 0.f);
    rt.RunFrames(10);
    EXPECT_EQ(tr->position().z, 0.f) << "rewound tweens wait paused";
    // `t` has been killed and `r` is paused, so nothing counts as playing although `r` is still
    // active.
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
    // Play by target returns how many tweens it set going; the dead `t` had the same target and
    // must not be counted.
    EXPECT_EQ(DOTween::Play(tr), 1);
    rt.RunFrames(6);
    EXPECT_EQ(tr->position().z, 4.f);
}

// Bad input is logged, then either refused or replaced by something harmless. A null target
// creates nothing; a negative or NaN duration acts as zero and completes in frame 1; a negative
// delay or a NaN insert time acts as 0, so the 0.05 s tweens complete in frame 3.
TEST(TweenInputTest, BadArgumentsAreLoggedAndNeverCrash) {
    struct Row {
        const char* what;
        std::function<Tween(Transform*)> make;
        bool created;
        long long completesOnFrame;  // -1: not created
    };
    const Row rows[] = {
        {"DOMove", [](Transform*) { return DOMove(nullptr, Vector3(1, 1, 1), 1.f); }, false, -1},
        {"DOFade", [](Transform*) { return DOFade(static_cast<FakeGroup*>(nullptr), 0.f, 1.f); }, false, -1},
        {"DOMoveX", [](Transform* t) { return DOMoveX(t, 1.f, -2.f); }, true, 1},
        {"DOMoveY", [](Transform* t) { return DOMoveY(t, 1.f, std::nanf("")); }, true, 1},
        {"SetDelay", [](Transform* t) { return DOMoveZ(t, 1.f, 0.05f).SetDelay(-1.f); }, true, 3},
        {"Sequence.Insert",
         [](Transform* t) {
             Sequence s = DOTween::Sequence();
             s.Insert(std::nanf(""), DOScale(t, 2.f, 0.05f));
             return Tween(s);
         },
         true, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Runtime rt;
        Transform* t = GameObject::Create("t")->transform();
        // Must exist before the tween is made, because the message is logged during the creating
        // call.
        LogCapture log;
        long long doneAt = -1;
        // Where nothing was created, OnComplete is called on an inactive handle and is ignored, so
        // doneAt keeps its -1.
        Tween tw = r.make(t).OnComplete([&] { doneAt = Time::frameCount(); });
        EXPECT_TRUE(log.Contains(r.what)) << "the log names the call";
        EXPECT_EQ(tw.IsActive(), r.created);
        rt.RunFrames(5);
        EXPECT_EQ(doneAt, r.completesOnFrame);
    }
}

// Delay, loops and relative mode are settled when play begins. Later calls log one line each and
// change nothing.
TEST(TweenInputTest, TimingIsFixedOnceATweenHasPlayed) {
    Runtime rt;
    float v = 0.f;
    Tween t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.1f);
    rt.RunFrames(1);
    LogCapture log;
    t.SetDelay(1.f).SetLoops(5).SetRelative();
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(t.Delay(), 0.0);
    EXPECT_EQ(t.Loops(), 1);
    // With the first frame this makes six, the original 0.1 s. A delay of 1 s, had it been
    // accepted, would have kept v short of 1.
    rt.RunFrames(5);
    EXPECT_EQ(v, 1.f);
}

// A plain TEST, since the fixture would bring a runtime of its own. Creating, chaining and
// querying must all work as no-ops.
TEST(TweenInputTest, WithoutARuntimeNothingIsCreated) {
    // An assertion that stops the test: with a runtime still alive the checks below would mean
    // nothing.
    ASSERT_EQ(Runtime::TryCurrent(), nullptr);
    LogCapture log;
    float v = 0.f;
    Tween t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    Sequence s = DOTween::Sequence();
    s.Append(t);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(log.Contains("no engine runtime"));
    EXPECT_EQ(DOTween::KillAll(), 0);
    EXPECT_FALSE(DOTween::IsTweening("anything"));
}

TEST_F(TweenFixture, CallbacksKeepTheirStateAndMayReplaceThemselvesWhileRunning) {
    int seen = 0;
    // The counter lives inside the closure. If the closure were copied for each call, `seen` would
    // stay at 1.
    DOMoveX(tr, 1.f, 1.f).OnUpdate([&seen, calls = 0]() mutable { seen = ++calls; });
    int replaced = 0;
    Tween u;
    // The first call swaps in another callback while it is itself running: the running one must
    // stay alive to its end (AddressSanitizer watches).
    u = DOMoveY(tr, 1.f, 1.f).OnUpdate([&u, &replaced, tag = std::string(64, 'x')] {
        // Replaces the callback that owns `tag` while its body is still running; reading `tag`
        // afterwards touches freed memory if the old closure was destroyed at once.
        u.OnUpdate([&replaced] { ++replaced; });
        EXPECT_EQ(tag.size(), 64u);
    });
    rt.RunFrames(4);
    EXPECT_EQ(seen, 4) << "a mutable callback keeps its state from call to call";
    // Four frames: the first runs the original callback, the other three its replacement.
    EXPECT_EQ(replaced, 3);
}
