// The shortcuts: transform tweens (world vs local, rotation modes, look-at, punch, shake), the
// property templates (fade, colour, counter, text) and Tween::To on each value type.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

using namespace engine;
using tweentest::FakeGroup;
using tweentest::FakeText;
using tweentest::TweenFixture;

namespace {
// A child under a moved, turned and scaled parent, so world and local values differ.
Transform* MakeChild() {
    // The parent's scale of 2 puts the child's local y of 1 at a world y of 2, and its turn mixes
    // x and z. A shortcut that wrote to the wrong space would therefore miss its target.
    Transform* parent = GameObject::Create("parent")->transform();
    parent->setPosition(Vector3(10.f, 0.f, 0.f));
    parent->setRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    parent->setLocalScale(Vector3(2.f, 2.f, 2.f));
    Transform* child = GameObject::Create("child")->transform();
    // The child keeps a local scale of 1 under the scaled parent. The DOScaleY row depends on that
    // when it expects (1, 5, 1).
    child->SetParent(parent, false);
    child->setLocalPosition(Vector3(1.f, 1.f, 1.f));
    return child;
}
// World positions and directions are worked out through the parent's position, turn and scale,
// which costs some rounding, so they are compared with a tolerance.
bool Near(const Vector3& a, const Vector3& b) {
    return Vector3::Approximately(a, b, 1e-4f);
}
}  // namespace

TEST(TransformTweenTest, EachShortcutEndsOnItsPropertyInItsSpace) {
    struct Row {
        const char* name;
        // std::function instead of a plain pointer, because some rows capture the shared target p.
        std::function<Tween(Transform*)> make;
        // The start position is passed in for the rows whose result depends on it: one-axis moves
        // must leave the other two world axes alone, and look-at directions are measured from
        // where the child stands.
        std::function<bool(Transform*, const Vector3& startWorld)> reached;
    };
    const Vector3 p(1.f, 2.f, 3.f);
    const Row rows[] = {
        {"DOMove", [&](Transform* t) { return DOMove(t, p, 0.1f); },
         [&](Transform* t, const Vector3&) { return Near(t->position(), p); }},
        {"DOLocalMove", [&](Transform* t) { return DOLocalMove(t, p, 0.1f); },
         [&](Transform* t, const Vector3&) { return t->localPosition() == p; }},
        {"DOMoveX", [](Transform* t) { return DOMoveX(t, 5.f, 0.1f); },
         [](Transform* t, const Vector3& s) { return Near(t->position(), Vector3(5.f, s.y, s.z)); }},
        {"DOMoveZ", [](Transform* t) { return DOMoveZ(t, -5.f, 0.1f); },
         [](Transform* t, const Vector3& s) { return Near(t->position(), Vector3(s.x, s.y, -5.f)); }},
        {"DOLocalMoveY", [](Transform* t) { return DOLocalMoveY(t, 4.f, 0.1f); },
         [](Transform* t, const Vector3&) { return t->localPosition() == Vector3(1.f, 4.f, 1.f); }},
        {"DOLocalMoveX", [](Transform* t) { return DOLocalMoveX(t, 4.f, 0.1f); },
         [](Transform* t, const Vector3&) { return t->localPosition() == Vector3(4.f, 1.f, 1.f); }},
        {"DORotate (world)", [](Transform* t) { return DORotate(t, Vector3(0.f, 45.f, 0.f), 0.1f); },
         [](Transform* t, const Vector3&) { return t->rotation() == Quaternion::Euler(0.f, 45.f, 0.f); }},
        {"DOLocalRotate", [](Transform* t) { return DOLocalRotate(t, Vector3(30.f, 0.f, 0.f), 0.1f); },
         [](Transform* t, const Vector3&) {
             return t->localRotation() == Quaternion::Euler(30.f, 0.f, 0.f);
         }},
        {"DORotateQuaternion",
         [](Transform* t) {
             return DORotateQuaternion(t, Quaternion::AngleAxis(60.f, Vector3::forward()), 0.1f);
         },
         [](Transform* t, const Vector3&) {
             return t->rotation() == Quaternion::AngleAxis(60.f, Vector3::forward());
         }},
        {"DOLocalRotateQuaternion",
         [](Transform* t) {
             return DOLocalRotateQuaternion(t, Quaternion::AngleAxis(20.f, Vector3::right()), 0.1f);
         },
         [](Transform* t, const Vector3&) {
             return t->localRotation() == Quaternion::AngleAxis(20.f, Vector3::right());
         }},
        {"DOLookAt", [](Transform* t) { return DOLookAt(t, Vector3(0.f, 7.f, 0.f), 0.1f); },
         [](Transform* t, const Vector3& s) {
             // The child only turns, so the direction from its start position is still the right
             // one at the end.
             return Near(t->forward(), (Vector3(0.f, 7.f, 0.f) - s).normalized());
         }},
        {"DOLookAt turning about y only",
         [](Transform* t) { return DOLookAt(t, Vector3(0.f, 7.f, 0.f), 0.1f, AxisConstraint::Y); },
         [](Transform* t, const Vector3& s) {
             // Dropping the height difference before normalizing leaves a level direction: the
             // child turns towards the point without tilting up to it.
             Vector3 flat = Vector3(0.f, 7.f, 0.f) - s;
             flat.y = 0.f;
             return Near(t->forward(), flat.normalized());
         }},
        {"DOScale uniform", [](Transform* t) { return DOScale(t, 3.f, 0.1f); },
         [](Transform* t, const Vector3&) { return t->localScale() == Vector3(3.f, 3.f, 3.f); }},
        {"DOScale vector", [](Transform* t) { return DOScale(t, Vector3(1.f, 2.f, 3.f), 0.1f); },
         [](Transform* t, const Vector3&) { return t->localScale() == Vector3(1.f, 2.f, 3.f); }},
        {"DOScaleY", [](Transform* t) { return DOScaleY(t, 5.f, 0.1f); },
         [](Transform* t, const Vector3&) { return t->localScale() == Vector3(1.f, 5.f, 1.f); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Runtime rt;
        Transform* t = MakeChild();
        // This has to be read before the tween runs, because the single-axis checks compare
        // against it.
        const Vector3 start = t->position();
        // The returned handle is dropped; the tween runs to its end without anyone holding it.
        r.make(t);
        EXPECT_TRUE(DOTween::IsTweening(t)) << "the transform is its target";
        rt.RunFrames(6);
        EXPECT_TRUE(r.reached(t, start)) << "pos " << t->position() << " local " << t->localPosition()
                                         << " rot " << t->rotation() << " scale " << t->localScale();
        // Once the tween is done, its target must no longer be reported as tweening.
        EXPECT_FALSE(DOTween::IsTweening(t));
    }
}

TEST_F(TweenFixture, RotateModesAndRelativeRotations) {
    struct Row {
        const char* why;
        Vector3 from, to;
        RotateMode mode;
        bool relative;
        // The rotation after three of six frames. With a Linear ease that is half the turn, which
        // shows the path taken and not just where it ends.
        Vector3 halfway;
    };
    // 270 degrees the short way is -90, so Fast is at -45 halfway, while FastBeyond360 is at 135.
    // Half of 720 is 360, the same orientation as 0. The relative row starts at 30, adds half of
    // 90 for 75 and ends at 120.
    const Row rows[] = {
        {"Fast turns the short way", {0, 0, 0}, {0, 270, 0}, RotateMode::Fast, false, {0, -45, 0}},
        {"FastBeyond360 goes by the numbers",
         {0, 0, 0},
         {0, 270, 0},
         RotateMode::FastBeyond360,
         false,
         {0, 135, 0}},
        {"FastBeyond360 can spin whole turns",
         {0, 0, 0},
         {0, 720, 0},
         RotateMode::FastBeyond360,
         false,
         {0, 0, 0}},
        {"relative adds to the start", {0, 30, 0}, {0, 90, 0}, RotateMode::Fast, true, {0, 75, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // All rows share one transform, so each has to set its own start before its tween is made.
        tr->setRotation(Quaternion::Euler(r.from));
        DORotate(tr, r.to, 0.1f, r.mode).SetEase(Ease::Linear).SetRelative(r.relative);
        rt.RunFrames(3);
        EXPECT_EQ(tr->rotation(), Quaternion::Euler(r.halfway)) << tr->eulerAngles();
        rt.RunFrames(3);
        // A relative target is an offset, so the end is the sum of both angles; otherwise it is
        // the target itself.
        EXPECT_EQ(tr->rotation(), Quaternion::Euler(r.relative ? r.from + r.to : r.to));
    }
}

TEST_F(TweenFixture, RelativeMovesAreOffsetsFromTheStart) {
    tr->setPosition(Vector3(1.f, 1.f, 1.f));
    DOMove(tr, Vector3(2.f, 0.f, -1.f), 0.1f).SetRelative();
    // A single number is added to each axis: 1 + 0.5 = 1.5 on all three.
    DOScale(tr, 0.5f, 0.1f).SetRelative();
    rt.RunFrames(6);
    EXPECT_EQ(tr->position(), Vector3(3.f, 1.f, 0.f));
    EXPECT_EQ(tr->localScale(), Vector3(1.5f, 1.5f, 1.5f));
}

TEST(PunchTest, PunchSwingsTowardsThePunchDiesAwayAndEndsExactlyAtTheStart) {
    struct Row {
        float elasticity;
        int crossings;  // how often it passes back over the start
        const char* why;
    };
    const Row rows[] = {
        {1.f, 4, "full swings: five half-swings cross the start four times"},
        {0.f, 0, "no elasticity: it never goes past the start"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Runtime rt;
        Transform* t = GameObject::Create("t")->transform();
        // Thirty frames cover the 0.5 s exactly, and the Linear ease lets the swings follow time
        // directly.
        DOPunchScale(t, Vector3(0.5f, 0.f, 0.f), 0.5f, 5, r.elasticity).SetEase(Ease::Linear);
        float peak = 0.f, lowest = 0.f;
        int crossings = 0;
        float previous = 0.f;
        for (int n = 0; n < 30; ++n) {
            rt.RunFrames(1);
            const float offset = t->localScale().x - 1.f;
            // The punch has no y part, so y must stay at exactly 1 on every frame.
            EXPECT_EQ(t->localScale().y, 1.f);
            // The third frame, 0.05 s in, is early enough to belong to the first swing.
            if (n == 2) {
                EXPECT_GT(offset, 0.f) << "the first swing goes towards the punch";
            }
            peak = std::max(peak, offset);
            lowest = std::min(lowest, offset);
            // previous holds the last offset clearly away from zero. Offsets within 1e-6 of the
            // start are passed over, so the series 0.2, 0, -0.1 still counts as one crossing. As
            // previous begins at 0, leaving the start doesn't count.
            if ((previous > 1e-6f && offset < -1e-6f) || (previous < -1e-6f && offset > 1e-6f)) ++crossings;
            if (std::fabs(offset) > 1e-6f) previous = offset;
        }
        EXPECT_EQ(t->localScale(), Vector3::one()) << "exactly back";
        // The first swing must come close to the full punch of 0.5 but, by the next check, never
        // exceed it.
        EXPECT_GT(peak, 0.4f);
        EXPECT_LE(peak, 0.5f);
        EXPECT_EQ(crossings, r.crossings);
        // lowest starts at 0 and can only fall, so this demands that no frame went below the
        // start.
        if (r.elasticity == 0.f) {
            EXPECT_GE(lowest, 0.f);
        } else {
            EXPECT_LT(lowest, -0.1f);
        }
    }
}

TEST(PunchTest, PunchRotationAndPositionReturnToTheirStart) {
    Runtime rt;
    Transform* t = GameObject::Create("t")->transform();
    // A start away from zero and identity tells "back to its start" apart from "reset to the
    // default".
    t->setLocalPosition(Vector3(1.f, 2.f, 3.f));
    t->setLocalRotation(Quaternion::Euler(10.f, 20.f, 30.f));
    const Quaternion q = t->localRotation();
    DOPunchPosition(t, Vector3(0.f, 1.f, 0.f), 0.2f);
    DOPunchRotation(t, Vector3(0.f, 0.f, 15.f), 0.2f);
    // Three of twelve frames: both punches are under way and must show. The nine frames after it
    // bring the total to exactly 0.2 s.
    rt.RunFrames(3);
    EXPECT_NE(t->localPosition(), Vector3(1.f, 2.f, 3.f));
    EXPECT_NE(t->localRotation(), q);
    rt.RunFrames(9);
    EXPECT_EQ(t->localPosition(), Vector3(1.f, 2.f, 3.f));
    // Comparing the four components one by one demands exact equality, whatever tolerance the
    // quaternion's own comparison might allow.
    EXPECT_EQ(t->localRotation().x, q.x);
    EXPECT_EQ(t->localRotation().y, q.y);
    EXPECT_EQ(t->localRotation().z, q.z);
    EXPECT_EQ(t->localRotation().w, q.w);
}

TEST(ShakeTest, ShakeStaysWithinItsStrengthFadesOutAndEndsAtTheStart) {
    // Each call makes its own runtime and transform and records the offset from the start on every
    // frame, so two calls can be compared frame by frame.
    auto run = [](std::vector<Vector3>& path) {
        Runtime rt;
        Transform* t = GameObject::Create("t")->transform();
        t->setLocalPosition(Vector3(5.f, 5.f, 5.f));
        // The Linear ease ties the fade directly to time, which the limit for the last quarter
        // below depends on.
        DOShakePosition(t, 0.5f, Vector3(1.f, 2.f, 0.f)).SetEase(Ease::Linear);
        DOShakeRotation(t, 0.5f, Vector3(0.f, 30.f, 0.f));
        const Quaternion q0 = t->localRotation();
        for (int n = 0; n < 30; ++n) {
            rt.RunFrames(1);
            path.push_back(t->localPosition() - Vector3(5.f, 5.f, 5.f));
        }
        // The thirtieth frame is the end of both shakes, so position and rotation must be back
        // exactly, with no leftover offset.
        EXPECT_EQ(t->localPosition(), Vector3(5.f, 5.f, 5.f));
        EXPECT_EQ(t->localRotation(), q0);
    };
    std::vector<Vector3> path, again;
    run(path);
    run(again);
    float biggest = 0.f;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vector3& o = path[i];
        EXPECT_LE(std::fabs(o.x), 1.f + 1e-5f);
        EXPECT_LE(std::fabs(o.y), 2.f + 1e-5f);
        EXPECT_EQ(o.z, 0.f) << "no strength on z";
        // i + 1 is the frame number. At frame 23 the part left is 7/30 = 0.233, just under a
        // quarter, while at frame 22 it is still 0.267. A quarter of the strengths 1 and 2 gives
        // the limits 0.25 and 0.5.
        if (i + 1 >= 23) {  // the last quarter: faded to at most a quarter of the strength
            EXPECT_LE(std::fabs(o.x), 0.25f + 1e-5f);
            EXPECT_LE(std::fabs(o.y), 0.5f + 1e-5f);
        }
        // The other checks are upper limits, which a shake that never moved would also pass; the
        // largest offset rules that out.
        biggest = std::max(biggest, o.magnitude());
        EXPECT_EQ(o, again[i]) << "the same shake every run";
    }
    EXPECT_GT(biggest, 0.3f);
}

TEST_F(TweenFixture, FadeAndColourWorkOnAnythingWithTheMembers) {
    auto* group = go->AddComponent<FakeGroup>();
    // The tween finds alpha and setAlpha by name, so a struct without a base class works as a
    // target.
    struct Plain {  // not an engine object: it must simply outlive its tween
        float a = 0.f;
        float alpha() const { return a; }
        void setAlpha(float v) { a = v; }
    } plain;
    DOFade(group, 0.f, 0.1f).SetEase(Ease::Linear);
    DOFade(&plain, 1.f, 0.1f).SetEase(Ease::Linear);
    // This runs beside the fade on the same target. The two drive different properties, so neither
    // disturbs the other's halfway value.
    DOColor(group, Color::red(), 0.1f).SetEase(Ease::Linear);
    EXPECT_TRUE(DOTween::IsTweening(group));
    rt.RunFrames(3);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(plain.alpha(), 0.5f, 1e-5f);
    // Halfway from white to red: red stays at 1 while green and blue have dropped to 0.5.
    EXPECT_TRUE(Color::Approximately(group->color(), Color(1.f, 0.5f, 0.5f, 1.f), 1e-5f));
    rt.RunFrames(3);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(plain.alpha(), 1.f);
    EXPECT_EQ(group->color(), Color::red());
}

TEST(CounterTest, FormatsWithAndWithoutThousandsSeparators) {
    struct Row {
        int value;
        bool separator;
        const char* text;
    };
    // The rows sit on the edges of grouping: 999 gets no comma and 1000 gets the first one, and a
    // minus sign is not counted as a digit. INT_MIN has no positive counterpart in an int, so
    // simply negating the value before grouping would overflow.
    const Row rows[] = {
        {0, true, "0"},
        {999, true, "999"},
        {1000, true, "1,000"},
        {-1000, true, "-1,000"},
        {123456789, true, "123,456,789"},
        {1234, false, "1234"},
        {INT_MIN, true, "-2,147,483,648"},
    };
    for (const Row& r : rows) EXPECT_EQ(detail::FormatCounter(r.value, r.separator), r.text) << r.value;
}

TEST_F(TweenFixture, CounterCountsUpWritingOnlyChangedNumbers) {
    auto* text = go->AddComponent<FakeText>();
    // No separator argument is given, yet the expected texts contain "1,028": grouping is on by
    // default.
    DOCounter(text, 0, 1234, 0.1f).SetEase(Ease::Linear);
    std::vector<std::string> viaSetter;
    // This form writes through a callable instead of a component. It counts downwards through zero
    // on the default ease.
    DOCounter([&](const std::string& s) { viaSetter.push_back(s); }, 2500, -1500, 0.1f, true);
    rt.RunFrames(6);
    // 1234 / 6 is 205.67, so the frames give 205.67, 411.33, 617, 822.67, 1028.33 and 1234 before
    // rounding.
    const std::vector<std::string> expected = {"206", "411", "617", "823", "1,028", "1,234"};
    EXPECT_EQ(text->written, expected) << "round(1234 n / 6) on each frame";
    ASSERT_FALSE(viaSetter.empty());
    EXPECT_EQ(viaSetter.back(), "-1,500");
    // Two equal texts in a row would mean that a frame wrote although the rounded number had not
    // changed.
    for (std::size_t i = 1; i < viaSetter.size(); ++i) EXPECT_NE(viaSetter[i], viaSetter[i - 1]);
}

TEST_F(TweenFixture, TextTypesOutCodePointByCodePoint) {
    struct Row {
        const char* start;
        const char* end;
        std::vector<std::string> written;
        const char* why;
    };
    // The number of characters shown is rounded. Four characters over six frames give 1, 1, 2, 3,
    // 3, 4, hence four writes. In the last row, half a character on frame one rounds to none, yet
    // the old text is still written as the first output. The leftover "def" goes only when the
    // tween ends.
    const Row rows[] = {
        {"", "Hello", {"H", "He", "Hel", "Hell", "Hello"}, "one letter at a time; repeats are not rewritten"},
        {"", "你好世界", {"你", "你好", "你好世", "你好世界"}, "whole UTF-8 characters, never half of one"},
        {"abcdef",
         "XYZ",
         {"abcdef", "Xbcdef", "XYcdef", "XYZ"},
         "overwrites the old text, then is exactly the new one"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        auto* text = GameObject::Create("label")->AddComponent<FakeText>();
        // The old text must be in place before the tween is made, since the last row shows it
        // being overwritten from the left.
        text->_text = r.start;
        DOText(text, r.end, 0.1f).SetEase(Ease::Linear);
        rt.RunFrames(6);
        EXPECT_EQ(text->written, r.written);
    }
    std::string shown;
    // A setter alone can't be asked for the current text, so the start text is passed in as the
    // last argument. The 0.05 s are over after three frames.
    DOText([&](const std::string& s) { shown = s; }, "done", 0.05f, "....");
    rt.RunFrames(3);
    EXPECT_EQ(shown, "done");
    // Each stray byte counts as one character, so half of two is one byte.
    EXPECT_EQ(detail::RevealText("", "\xff\xfe", 0.5f), "\xff")
        << "broken UTF-8 counts stray bytes, no crash";
}

TEST_F(TweenFixture, ToAnimatesEveryValueTypeThroughGetterAndSetter) {
    // The tweens hold these locals by reference, so they must live until the sixth frame has
    // finished every tween.
    float f = 0.f;
    double d = 0.0;
    int i = 0;
    Vector2 v2;
    Vector3 v3;
    Color c = Color::black();
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 1, 0.1f)
        .SetEase(Ease::Linear);  // an int end for a float
    Tween::To([&] { return d; }, [&](double x) { d = x; }, 2.0, 0.1f).SetEase(Ease::Linear);
    Tween::To([&] { return i; }, [&](int x) { i = x; }, 3, 0.1f).SetEase(Ease::Linear);
    Tween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2(2.f, -2.f), 0.1f).SetEase(Ease::Linear);
    Tween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3(1.f, 2.f, 3.f), 0.1f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color::white(), 0.1f).SetEase(Ease::Linear);
    rt.RunFrames(3);
    EXPECT_NEAR(f, 0.5f, 1e-5f) << "the value type is the getter's, not the end value's";
    EXPECT_NEAR(d, 1.0, 1e-5);
    EXPECT_EQ(i, 2) << "1.5 rounds half to even";
    EXPECT_NEAR(v2.x, 1.f, 1e-5f);
    EXPECT_NEAR(v3.z, 1.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    // Halfway values are compared with a tolerance, but the last frame must put the exact end
    // value into every type.
    rt.RunFrames(3);
    EXPECT_EQ(f, 1.f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(v2, Vector2(2.f, -2.f));
    EXPECT_EQ(v3, Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(c, Color::white());
}

TEST_F(TweenFixture, GroupOperationsByIdAndTarget) {
    // Both of these share an id and a target, while the third tween below has neither in common
    // with them. Each group call must therefore touch two tweens and leave one alone.
    DOMoveX(tr, 10.f, 1.f).SetId("menu");
    DOScale(tr, 2.f, 1.f).SetId("menu");
    Transform* other = GameObject::Create("other")->transform();
    Tween c = DOMoveX(other, 10.f, 1.f);
    // Group calls return how many tweens they affected.
    EXPECT_EQ(DOTween::Pause("menu"), 2);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 1);
    rt.RunFrames(3);
    // The paused move must not have used any of the three frames that passed.
    EXPECT_EQ(tr->position().x, 0.f);
    EXPECT_EQ(DOTween::Play("menu"), 2);
    EXPECT_TRUE(DOTween::IsTweening("menu"));
    // Selecting by target reaches the same two tweens as the id did. Complete puts them on their
    // end values at once, with no frame run in between.
    EXPECT_EQ(DOTween::Complete(tr), 2);
    EXPECT_EQ(tr->position().x, 10.f);
    EXPECT_EQ(tr->localScale(), Vector3(2.f, 2.f, 2.f));
    EXPECT_FALSE(DOTween::IsTweening(tr));
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    // The static total and the manager of this runtime must agree on the one tween left.
    EXPECT_EQ(rt.GetSystem<TweenManager>().activeCount(), 1);
}
