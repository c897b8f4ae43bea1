// Every ease against the textbook curves, written here in their other common form
// (the easings.net formulation, in double precision).
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace eng::tween {
namespace {

constexpr double kPi = std::numbers::pi;

double OutBounceRef(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) {
        // Moves the origin to the middle of this piece, where the bounce is lowest. For x = 0.5
        // the shifted value is -0.04545, and 7.5625 · 0.002066 + 0.75 = 0.765625, the number
        // KnownValues expects for OutBounce.
        x -= 1.5 / d1;
        return n1 * x * x + 0.75;
    }
    if (x < 2.5 / d1) {
        x -= 2.25 / d1;
        return n1 * x * x + 0.9375;
    }
    x -= 2.625 / d1;
    return n1 * x * x + 0.984375;
}

// One row of the table. std::function lets lambdas of different types, with and without captures,
// share one vector.
struct Reference {
    Ease ease;
    std::function<double(double)> f;
};

// Builds the expected curves in double, so their rounding error is far below the float result
// under test. The elastic and back lambdas capture with [=] because the constants are locals that
// are gone once the vector is returned.
std::vector<Reference> References() {
    // c1 is the back overshoot and c2 its enlarged form for InOutBack. c4 is a wave of period 0.3:
    // x · 10 · 2π/3 equals 2πx/0.3. c5 gives period 0.45 on the doubled time 2x.
    const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
    return {
        {Ease::Linear, [](double x) { return x; }},
        {Ease::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
        {Ease::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
        {Ease::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
        {Ease::InQuad, [](double x) { return x * x; }},
        {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
        {Ease::InOutQuad,
         [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
        {Ease::InCubic, [](double x) { return x * x * x; }},
        {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
        {Ease::InOutCubic,
         [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
        {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
        {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
        {Ease::InOutQuart,
         [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
        {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
        {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
        {Ease::InOutQuint,
         [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
        {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
        {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
        {Ease::InOutExpo,
         [](double x) {
             // The formula does not reach the ends by itself: at x = 0 it gives 2^-10 / 2, about
             // 0.0005, far outside the tolerance of the test.
             if (x == 0 || x == 1) return x;
             return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
         }},
        {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
        {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
        {Ease::InOutCirc,
         [](double x) {
             return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                            : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
         }},
        {Ease::InElastic,
         [=](double x) {
             // At x = 0 the wave would still leave about -0.0005, so the ends are returned as they
             // are. Inside the range, x = 0.5 gives -(1/32) · sin(-690°) = -(1/32) · 0.5 =
             // -0.015625.
             if (x == 0 || x == 1) return x;
             return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
         }},
        {Ease::OutElastic,
         [=](double x) {
             // The same guard matters at the other end here: at x = 1 the decaying wave would
             // leave 2^-10 · 0.5 above 1.
             if (x == 0 || x == 1) return x;
             return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
         }},
        {Ease::InOutElastic,
         [=](double x) {
             if (x == 0 || x == 1) return x;
             return x < 0.5
                        ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
         }},
        {Ease::InBack, [=](double x) { return c3 * x * x * x - c1 * x * x; }},
        {Ease::OutBack,
         [=](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
        {Ease::InOutBack,
         [=](double x) {
             // Both halves meet at 0.5: for x = 0.5 the second gives (1 · (-(c2 + 1) + c2) + 2) /
             // 2 = 0.5.
             return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                            : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
         }},
        {Ease::InBounce, [](double x) { return 1 - OutBounceRef(1 - x); }},
        {Ease::OutBounce, [](double x) { return OutBounceRef(x); }},
        {Ease::InOutBounce,
         [](double x) {
             // The first half is the bounce reversed and halved, the second the bounce halved and
             // raised. At x = 0.25 this is (1 - 0.765625) / 2 = 0.1171875.
             return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2;
         }},
    };
}

TEST(TweenEase, EveryEaseMatchesTheTextbookCurveAtSamplePoints) {
    const auto refs = References();
    ASSERT_EQ(refs.size(), 31u);  // Linear plus ten families of three
    for (const auto& ref : refs) {
        // These five times are exact in float, so the cast loses nothing and the tighter bound of
        // 2e-6 can hold.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            EXPECT_NEAR(Evaluate(ref.ease, static_cast<float>(t)), ref.f(t), 2e-6)
                << ToString(ref.ease) << " at t=" << t;
        }
        // Between the sample points too: the pieces of piecewise curves.
        for (int i = 0; i <= 40; ++i) {
            // Most of these times are not exact in float, so the cast shifts t slightly while the
            // reference gets the unrounded double; the bound is wider for that. The step of 0.025
            // puts samples in all four bounce pieces, the last of which starts at about 0.909.
            double t = i / 40.0;
            EXPECT_NEAR(Evaluate(ref.ease, static_cast<float>(t)), ref.f(t), 5e-6)
                << ToString(ref.ease) << " at t=" << t;
        }
    }
}

// Fixed numbers that do not depend on the reference table, so an error shared by both formulas
// would still show. For example, OutBack at 0.5 is 1 - 2.70158 · 0.125 + 1.70158 · 0.25 =
// 1.0876975.
TEST(TweenEase, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InExpo, 0.0f, 0.0f},        {Ease::OutExpo, 1.0f, 1.0f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.0f, 1.0f},     {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << ToString(c.ease) << " at " << c.t;
    }
    // Unset stands for the library default, OutQuad.
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.25f), Evaluate(Ease::OutQuad, 0.25f));
}

TEST(TweenEase, BackOvershootAndElasticShapeParameters) {
    EaseParams noOvershoot;
    noOvershoot.overshoot = 0;
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, noOvershoot), 0.125f, 1e-6f);  // plain cubic

    EaseParams bigOvershoot;
    bigOvershoot.overshoot = 3;
    // A larger overshoot dips further below zero: at 0.25 an overshoot of 3 gives 4/64 - 3/16 =
    // -0.125, against about -0.064 by default.
    EXPECT_LT(Evaluate(Ease::InBack, 0.25f, bigOvershoot), Evaluate(Ease::InBack, 0.25f));

    // Amplitude 2 with the default period: a = 2, s = p/(2π)·asin(1/2).
    EaseParams elastic;
    elastic.amplitude = 2;
    // The shift s makes the curve start at 0 for this amplitude: at t = 0 the sine is -1/2, and 2
    // · (-1/2) + 1 = 0. Here s = 0.025, so t = 0.4 lies 1.25 periods past it, the sine is 1 and
    // the result is 2/16 + 1 = 1.125.
    const double p = 0.3, s = p / (2 * kPi) * std::asin(0.5), t = 0.4;
    const double expected = 2 * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.4f, elastic), expected, 1e-5);
    // A longer period changes the curve; the ends stay put.
    EaseParams slow;
    slow.period = 0.6f;
    EXPECT_GT(std::fabs(Evaluate(Ease::OutElastic, 0.3f, slow) - Evaluate(Ease::OutElastic, 0.3f)),
              0.01f);
    // Compared exactly, because the bare formula would leave a remainder of about 2^-11 at t = 1.
    EXPECT_EQ(Evaluate(Ease::OutElastic, 1.0f, slow), 1.0f);
}

}  // namespace
}  // namespace eng::tween
