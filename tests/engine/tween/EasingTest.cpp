// Easing curves: exact ends, hand-worked middles, and the symmetries that tie each family together.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {
// Linear plus ten families of In, Out and InOut, 31 curves in all. The list is kept by hand, so a
// curve added to the enum gets no end check until it is entered here too.
const Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};
}  // namespace

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease e : kAll) {
        // Exact: a finished tween must land bit-for-bit on its end value.
        EXPECT_EQ(Easing::Evaluate(e, 0.f), 0.f) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.f), 1.f) << Easing::Name(e);
        // And the formula itself must approach those ends: a special-cased end over a wrong
        // formula would jump here.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.f, 0.02f) << Easing::Name(e);
        // The circular curves need the width of this tolerance. With u = 1e-4 of the time left,
        // InCirc is 1 - sqrt(1 - (1 - u)^2), about 1 - 0.0141: inside 0.02, but outside 0.01.
        EXPECT_NEAR(Easing::Evaluate(e, 1.f - 1e-4f), 1.f, 0.02f) << Easing::Name(e);
    }
}

TEST(EasingTest, MiddleValuesMatchHandWorkedNumbers) {
    struct Row {
        Ease ease;
        float t;
        float expected;
        const char* why;
    };
    // The InOut rows at 0.25 are half of the matching In curve at 0.5, because the first half runs
    // In at double speed and half height: InOutQuart gives 8/256 = 0.03125, which is 0.0625 / 2.
    // The second bounce arc is 7.5625 (t - 1.5/2.75)^2 + 0.75, so t = 0.5 adds 0.015625 to 0.75.
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.25f, "identity"},
        {Ease::InQuad, 0.5f, 0.25f, "t^2"},
        {Ease::OutQuad, 0.5f, 0.75f, "1-(1-t)^2: the default ease"},
        {Ease::InOutQuad, 0.25f, 0.125f, "2t^2 in the first half"},
        {Ease::InOutQuad, 0.75f, 0.875f, "mirrored second half"},
        {Ease::InCubic, 0.5f, 0.125f, "t^3"},
        {Ease::OutCubic, 0.5f, 0.875f, "1-(1-t)^3"},
        {Ease::InOutCubic, 0.25f, 0.0625f, "4t^3"},
        {Ease::InQuart, 0.5f, 0.0625f, "t^4"},
        {Ease::OutQuart, 0.5f, 0.9375f, "1-(1-t)^4"},
        {Ease::InOutQuart, 0.25f, 0.03125f, "8t^4"},
        {Ease::InQuint, 0.5f, 0.03125f, "t^5"},
        {Ease::OutQuint, 0.5f, 0.96875f, "1-(1-t)^5"},
        {Ease::InOutQuint, 0.25f, 0.015625f, "16t^5"},
        {Ease::InSine, 0.5f, 0.29289322f, "1-cos(pi/4)"},
        {Ease::OutSine, 0.5f, 0.70710678f, "sin(pi/4)"},
        {Ease::InOutSine, 0.25f, 0.14644661f, "(1-cos(pi/4))/2"},
        {Ease::InExpo, 0.5f, 0.03125f, "2^-5"},
        {Ease::OutExpo, 0.5f, 0.96875f, "1-2^-5"},
        {Ease::InOutExpo, 0.25f, 0.015625f, "2^-5/2"},
        {Ease::InCirc, 0.5f, 0.13397460f, "1-sqrt(3/4)"},
        {Ease::OutCirc, 0.5f, 0.86602540f, "sqrt(3/4)"},
        {Ease::InOutCirc, 0.25f, 0.06698730f, "(1-sqrt(3/4))/2"},
        {Ease::InBack, 0.5f, -0.0876975f, "2.70158/8 - 1.70158/4: dips below zero"},
        {Ease::OutBack, 0.5f, 1.0876975f, "overshoots past one"},
        {Ease::InOutBack, 0.5f, 0.5f, "halves meet in the middle"},
        {Ease::InElastic, 0.5f, -0.015625f, "-2^-5 * sin(pi/6)"},
        {Ease::OutElastic, 0.5f, 1.015625f, "1 + 2^-5 * sin(5pi/6)"},
        {Ease::InOutElastic, 0.5f, 0.5f, "halves meet in the middle"},
        {Ease::OutBounce, 0.25f, 0.47265625f, "first arc: 7.5625 t^2"},
        {Ease::OutBounce, 0.5f, 0.765625f, "second arc"},
        {Ease::InBounce, 0.5f, 0.234375f, "1 - OutBounce(0.5)"},
        {Ease::InOutBounce, 0.25f, 0.1171875f, "(1 - OutBounce(0.5)) / 2"},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(Easing::Evaluate(r.ease, r.t), r.expected, 1e-6f)
            << Easing::Name(r.ease) << " at " << r.t << ": " << r.why;
}

TEST(EasingTest, OutMirrorsInAndInOutIsPointSymmetric) {
    // Families in enum order In, Out, InOut after Linear.
    for (int family = 0; family < 10; ++family) {
        // The casts rely on Linear being 0 and on each family taking three consecutive values:
        // family 0 gives 1, 2, 3 and family 9 gives 28, 29, 30. Reordering the enum would compare
        // unrelated curves.
        const auto in = static_cast<Ease>(1 + family * 3);
        const auto out = static_cast<Ease>(2 + family * 3);
        const auto inOut = static_cast<Ease>(3 + family * 3);
        // The times avoid 0.5, where the InOut check would compare a value with its own mirror
        // image.
        for (float t : {0.1f, 0.3f, 0.45f, 0.8f}) {
            // Out is In played backwards and upside down. For Quad at 0.3, Out is 1 - 0.7^2 = 0.51
            // and In at 0.7 is 0.49, which add up to 1.
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.f - Easing::Evaluate(in, 1.f - t), 1e-5f)
                << Easing::Name(out) << " vs " << Easing::Name(in) << " at " << t;
            // Turning an InOut curve half a circle about (0.5, 0.5) gives the same curve:
            // InOutQuad is 0.18 at 0.3 and 0.82 at 0.7.
            EXPECT_NEAR(Easing::Evaluate(inOut, 1.f - t), 1.f - Easing::Evaluate(inOut, t), 1e-5f)
                << Easing::Name(inOut) << " at " << t;
        }
    }
}

TEST(EasingTest, OutOfRangeInputIsClampedAndOvershootIsAdjustable) {
    // The bare formula would give 1 - 1.5^2 = -1.25 here and 1 - 0.5^2 = 0.75 on the next line, so
    // both results depend on clamping t first.
    EXPECT_EQ(Easing::Evaluate(Ease::OutQuad, -0.5f), 0.f);
    EXPECT_EQ(Easing::Evaluate(Ease::OutQuad, 1.5f), 1.f);
    // NaN fails every ordered comparison, so a clamp made of plain less-than tests can let it
    // through. The rule here is that it counts as the start of the curve.
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, std::nanf("")), 0.f);
    // Without overshoot, InBack is (0 + 1) t^3 - 0 t^2: the cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.f), 0.125f, 1e-7f);
    // A stronger overshoot dips further.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.f), Easing::Evaluate(Ease::InBack, 0.3f));
}
