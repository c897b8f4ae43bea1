/*
 * Compares thirty-two easing curves and their derivatives with reference formulas written in
 * double precision. A table holds one row per kind, with the curve, its derivative and the factor
 * between that derivative and the true slope. The tests walk the table over several start and end
 * values and times, some outside 0 to 1, and then measure the slopes numerically, so the
 * references are checked against the curves as well. Further tests pin down single values where a
 * curve clamps, overshoots, has exact ends or changes from one piece to the next.
 */
#include "foundation/time/easing_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Brevik::Util::EaseCurve;
using Brevik::Util::EaseKind;
using Brevik::Util::EasingFunctions;

// Reference forms written from the curve definitions, in double precision, with
// b = start, c = end - start and u = 2t for the in-out kinds.
constexpr double kPi = std::numbers::pi;
// The derivative of 2^(10x) is 10 * ln 2 * 2^(10x), which is how this factor enters the
// exponential and elastic slopes.
constexpr double kLn2 = std::numbers::ln2;
// This is 2.75 squared, so the first bounce parabola reaches exactly 1 at t = 1 / 2.75.
constexpr double kK = 7.5625;

// Used by the Linear and Spring references alone. The other formulas take t as it comes and
// continue beyond the ends.
double Clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}

// Four parabolas of equal steepness, each shifted to its own lowest point. Neighbours meet at
// height 1: at t = 2 / 2.75 the second gives 0.5^2 + 0.75 = 1 and the third 0.25^2 + 0.9375 = 1.
// At t = 1 the last gives 0.125^2 + 0.984375 = 1, so the curve lands on its end.
double OutBounceRef(double c, double t) {
    if (t < 1 / 2.75) return c * kK * t * t;
    if (t < 2 / 2.75) return c * (kK * std::pow(t - 1.5 / 2.75, 2) + 0.75);
    if (t < 2.5 / 2.75) return c * (kK * std::pow(t - 2.25 / 2.75, 2) + 0.9375);
    return c * (kK * std::pow(t - 2.625 / 2.75, 2) + 0.984375);
}

// Gives the lowest point of the parabola that x falls in, with the same limits as OutBounceRef.
// The slope there is 2 * kK * c * (x - offset), so the limits of the two functions must stay in
// step.
double BounceOffsetRef(double x) {
    if (x < 1 / 2.75) return 0;
    if (x < 2 / 2.75) return 1.5 / 2.75;
    if (x < 2.5 / 2.75) return 2.25 / 2.75;
    return 2.625 / 2.75;
}

// A sine with period 0.3, shifted by a quarter period of 0.075. At x = 0 the angle is -pi / 2 and
// the sine is -1, which is what makes the elastic formulas meet the start or end value there.
double ElasticAngle(double x) {
    return (x - 0.075) * 2 * kPi / 0.3;
}

// One easing kind with its references. They take the change c instead of the end value, and the
// slope takes no b because the start value does not affect it. The lambdas capture nothing, so
// they convert to plain function pointers.
struct Row {
    EaseKind kind;
    std::string name;
    double (*curve)(double b, double c, double t);
    double (*slope)(double c, double t);  // the documented derivative
    // It is 0.5 where the derivative leaves out the factor 2 that comes from u = 2t. For
    // EaseInOutQuad with c = 1 the curve is 2t^2 in the first half, so at t = 0.25 its true slope
    // is 1, while the derivative gives u = 0.5.
    double slopeFactor;                   // derivative / true slope in t
};

const std::vector<Row>& Rows() {
    // Built on the first call and then shared, so the tests can hold references to its rows.
    static const std::vector<Row> rows = {
        {EaseKind::Linear, "Linear",
         [](double b, double c, double t) { return b + c * Clamp01(t); },
         [](double c, double) { return c; }, 1},
        {EaseKind::EaseInQuad, "EaseInQuad",
         [](double b, double c, double t) { return c * t * t + b; },
         [](double c, double t) { return 2 * c * t; }, 1},
        {EaseKind::EaseOutQuad, "EaseOutQuad",
         [](double b, double c, double t) { return -c * t * (t - 2) + b; },
         [](double c, double t) { return -2 * c * (t - 1); }, 1},
        {EaseKind::EaseInOutQuad, "EaseInOutQuad",
         [](double b, double c, double t) {
             const double u = 2 * t;
             // At u = 1 the second branch gives -c / 2 * (0 - 1) = c / 2, the value the first one
             // approaches, so the halves join without a jump.
             return u < 1 ? c / 2 * u * u + b : -c / 2 * ((u - 1) * (u - 3) - 1) + b;
         },
         [](double c, double t) {
             const double u = 2 * t;
             return u < 1 ? c * u : c * (2 - u);
         },
         0.5},
        {EaseKind::EaseInCubic, "EaseInCubic",
         [](double b, double c, double t) { return c * std::pow(t, 3) + b; },
         [](double c, double t) { return 3 * c * t * t; }, 1},
        {EaseKind::EaseOutCubic, "EaseOutCubic",
         [](double b, double c, double t) { return c * (std::pow(t - 1, 3) + 1) + b; },
         [](double c, double t) { return 3 * c * std::pow(t - 1, 2); }, 1},
        {EaseKind::EaseInOutCubic, "EaseInOutCubic",
         [](double b, double c, double t) {
             const double u = 2 * t;
             // An odd power keeps the sign of u - 2, so the second half adds the negative cube to
             // 2: at u = 1 it is c / 2 * (-1 + 2) = c / 2.
             return u < 1 ? c / 2 * std::pow(u, 3) + b : c / 2 * (std::pow(u - 2, 3) + 2) + b;
         },
         [](double c, double t) {
             const double u = 2 * t;
             return u < 1 ? 1.5 * c * u * u : 1.5 * c * std::pow(u - 2, 2);
         },
         0.5},
        {EaseKind::EaseInQuart, "EaseInQuart",
         [](double b, double c, double t) { return c * std::pow(t, 4) + b; },
         [](double c, double t) { return 4 * c * std::pow(t, 3); }, 1},
        {EaseKind::EaseOutQuart, "EaseOutQuart",
         [](double b, double c, double t) { return -c * (std::pow(t - 1, 4) - 1) + b; },
         [](double c, double t) { return -4 * c * std::pow(t - 1, 3); }, 1},
        {EaseKind::EaseInOutQuart, "EaseInOutQuart",
         [](double b, double c, double t) {
             const double u = 2 * t;
             // An even power loses the sign of u - 2, so the second half is negated: at u = 1 it
             // is -c / 2 * (1 - 2) = c / 2.
             return u < 1 ? c / 2 * std::pow(u, 4) + b : -c / 2 * (std::pow(u - 2, 4) - 2) + b;
         },
         [](double c, double t) {
             const double u = 2 * t;
             // In the second half u - 2 is negative and so is its cube. The leading minus makes
             // the slope follow the sign of c again.
             return u < 1 ? 2 * c * std::pow(u, 3) : -2 * c * std::pow(u - 2, 3);
         },
         0.5},
        {EaseKind::EaseInQuint, "EaseInQuint",
         [](double b, double c, double t) { return c * std::pow(t, 5) + b; },
         [](double c, double t) { return 5 * c * std::pow(t, 4); }, 1},
        {EaseKind::EaseOutQuint, "EaseOutQuint",
         [](double b, double c, double t) { return c * (std::pow(t - 1, 5) + 1) + b; },
         [](double c, double t) { return 5 * c * std::pow(t - 1, 4); }, 1},
        {EaseKind::EaseInOutQuint, "EaseInOutQuint",
         [](double b, double c, double t) {
             const double u = 2 * t;
             return u < 1 ? c / 2 * std::pow(u, 5) + b : c / 2 * (std::pow(u - 2, 5) + 2) + b;
         },
         [](double c, double t) {
             const double u = 2 * t;
             // The fourth power is positive on both sides, so unlike the quartic slope this one
             // needs no change of sign.
             return u < 1 ? 2.5 * c * std::pow(u, 4) : 2.5 * c * std::pow(u - 2, 4);
         },
         0.5},
        {EaseKind::EaseInSine, "EaseInSine",
         [](double b, double c, double t) { return -c * std::cos(t * kPi / 2) + c + b; },
         [](double c, double t) { return c * kPi / 2 * std::sin(t * kPi / 2); }, 1},
        {EaseKind::EaseOutSine, "EaseOutSine",
         [](double b, double c, double t) { return c * std::sin(t * kPi / 2) + b; },
         [](double c, double t) { return c * kPi / 2 * std::cos(t * kPi / 2); }, 1},
        {EaseKind::EaseInOutSine, "EaseInOutSine",
         [](double b, double c, double t) { return -c / 2 * (std::cos(kPi * t) - 1) + b; },
         [](double c, double t) { return c * kPi / 2 * std::sin(kPi * t); }, 1},
        {EaseKind::EaseInExpo, "EaseInExpo",
         [](double b, double c, double t) { return c * std::pow(2, 10 * (t - 1)) + b; },
         [](double c, double t) { return 10 * kLn2 * c * std::pow(2, 10 * (t - 1)); }, 1},
        {EaseKind::EaseOutExpo, "EaseOutExpo",
         [](double b, double c, double t) { return c * (1 - std::pow(2, -10 * t)) + b; },
         [](double c, double t) { return 10 * kLn2 * c * std::pow(2, -10 * t); }, 1},
        {EaseKind::EaseInOutExpo, "EaseInOutExpo",
         [](double b, double c, double t) {
             const double u = 2 * t;
             // The halves meet at c / 2 when u = 1, but the ends are not exact: at t = 0 the first
             // gives b + c / 2 * 2^-10, about 0.0005 * c away from b.
             return u < 1 ? c / 2 * std::pow(2, 10 * (u - 1)) + b
                          : c / 2 * (2 - std::pow(2, -10 * (u - 1))) + b;
         },
         [](double c, double t) {
             const double u = 2 * t;
             // The true slope has 10 * ln 2 here, since the half in c / 2 cancels the 2 from u =
             // 2t. The 5 is that value times the row's factor of 0.5.
             return u < 1 ? 5 * kLn2 * c * std::pow(2, 10 * (u - 1))
                          : 5 * kLn2 * c * std::pow(2, -10 * (u - 1));
         },
         0.5},
        {EaseKind::EaseInCirc, "EaseInCirc",
         [](double b, double c, double t) { return -c * (std::sqrt(1 - t * t) - 1) + b; },
         [](double c, double t) { return c * t / std::sqrt(1 - t * t); }, 1},
        {EaseKind::EaseOutCirc, "EaseOutCirc",
         [](double b, double c, double t) { return c * std::sqrt(1 - (t - 1) * (t - 1)) + b; },
         [](double c, double t) { return -c * (t - 1) / std::sqrt(1 - (t - 1) * (t - 1)); }, 1},
        {EaseKind::EaseInOutCirc, "EaseInOutCirc",
         [](double b, double c, double t) {
             const double u = 2 * t;
             return u < 1 ? -c / 2 * (std::sqrt(1 - u * u) - 1) + b
                          : c / 2 * (std::sqrt(1 - (u - 2) * (u - 2)) + 1) + b;
         },
         [](double c, double t) {
             const double u = 2 * t;
             // At t = 0.5, u is 1 and the second branch divides by sqrt(1 - 1) = 0, so the
             // reference is infinite with the sign of c. ExpectNear has a branch for that.
             return u < 1 ? c * u / (2 * std::sqrt(1 - u * u))
                          : -c * (u - 2) / (2 * std::sqrt(1 - (u - 2) * (u - 2)));
         },
         0.5},
        {EaseKind::Spring, "Spring",
         [](double b, double c, double t) {
             // The sine term is multiplied by (1 - s)^2.2 and vanishes at s = 1, which leaves b +
             // c * 1 * 1. At s = 0 the sine and s are both 0, which leaves b.
             const double s = Clamp01(t);
             return b +
                    c * (std::sin(kPi * s * (0.2 + 2.5 * s * s * s)) * std::pow(1 - s, 2.2) + s) *
                        (1 + 1.2 * (1 - s));
         },
         [](double c, double t) {
             // The product rule on the curve, where th is the angle of the sine and thD its
             // derivative. The time is clamped but the slope is not set to zero outside the range:
             // past the end it stays at c * (1 - 1.2) = -0.2 * c, although the curve is flat
             // there.
             const double s = Clamp01(t);
             const double th = kPi * s * (0.2 + 2.5 * s * s * s);
             const double thD = kPi * (0.2 + 10 * s * s * s);
             return c * ((std::cos(th) * thD * std::pow(1 - s, 2.2) -
                          2.2 * std::sin(th) * std::pow(1 - s, 1.2) + 1) *
                             (1 + 1.2 * (1 - s)) -
                         1.2 * (std::sin(th) * std::pow(1 - s, 2.2) + s));
         },
         1},
        {EaseKind::EaseOutBounce, "EaseOutBounce",
         [](double b, double c, double t) { return OutBounceRef(c, t) + b; },
         [](double c, double t) { return 2 * kK * c * (t - BounceOffsetRef(t)); }, 1},
        {EaseKind::EaseInBounce, "EaseInBounce",
         [](double b, double c, double t) { return c - OutBounceRef(c, 1 - t) + b; },
         [](double c, double t) { return 2 * kK * c * ((1 - t) - BounceOffsetRef(1 - t)); }, 1},
        {EaseKind::EaseInOutBounce, "EaseInOutBounce",
         [](double b, double c, double t) {
             // The first half is the out-bounce run backwards and the second runs forwards, each
             // at half height. With c = 1 and t = 0.25 the out-bounce at 0.5 is 0.125^2 + 0.75 =
             // 0.765625, so the result is (1 - 0.765625) * 0.5 = 0.1171875.
             return t < 0.5 ? (c - OutBounceRef(c, 1 - 2 * t)) * 0.5 + b
                            : OutBounceRef(c, 2 * t - 1) * 0.5 + c * 0.5 + b;
         },
         [](double c, double t) {
             // Both halves use the same distance w from the middle, which runs from 1 at either
             // end to 0 at t = 0.5. The mirroring cancels the minus sign of 1 - 2t, so one formula
             // serves both.
             const double w = t < 0.5 ? 1 - 2 * t : 2 * t - 1;
             return kK * c * (w - BounceOffsetRef(w));
         },
         0.5},
        {EaseKind::EaseInBack, "EaseInBack",
         [](double b, double c, double t) { return c * t * t * (2.70158 * t - 1.70158) + b; },
         [](double c, double t) { return c * (8.10474 * t * t - 3.40316 * t); }, 1},
        {EaseKind::EaseOutBack, "EaseOutBack",
         [](double b, double c, double t) {
             const double v = t - 1;
             // At t = 0, v is -1 and the bracket gives -2.70158 + 1.70158 + 1 = 0, so the curve
             // starts at b. At t = 1, v is 0 and it ends at b + c.
             return c * (v * v * (2.70158 * v + 1.70158) + 1) + b;
         },
         [](double c, double t) {
             const double v = t - 1;
             // The product rule on v * v * (2.70158 * v + 1.70158).
             return c * (2.70158 * v * v + 2 * v * (2.70158 * v + 1.70158));
         },
         1},
        {EaseKind::EaseInOutBack, "EaseInOutBack",
         [](double b, double c, double t) {
             // The overshoot constant is enlarged by 1.525 for the halved curve, giving an s of
             // about 2.59491.
             const double s = 1.70158 * 1.525, u = 2 * t;
             if (u < 1) return c / 2 * u * u * ((s + 1) * u - s) + b;
             const double v = u - 2;
             return c / 2 * (v * v * ((s + 1) * v + s) + 2) + b;
         },
         [](double c, double t) {
             const double u = 2 * t;
             // 3.5949094 and 2.5949094 are s + 1 and s of the curve above to within about 1e-7, so
             // a change to s must be carried over to these literals.
             if (u < 1) return c / 2 * 3.5949094 * u * u + c * u * (3.5949094 * u - 2.5949094);
             const double v = u - 2;
             return c / 2 * (3.5949094 * v * v + 2 * v * (3.5949094 * v + 2.5949094));
         },
         0.5},
        {EaseKind::EaseInElastic, "EaseInElastic",
         [](double b, double c, double t) {
             // The formula alone misses the start slightly: at t = 0 it gives b - c * 2^-10 * 0.5,
             // about 0.0005 * c off. At t = 1 it is right except for rounding. The exact
             // comparisons work because the samples 0 and 1 are exact as floats.
             if (t == 0) return b;
             if (t == 1) return b + c;
             const double v = t - 1;
             return -c * std::pow(2, 10 * v) * std::sin(ElasticAngle(v)) + b;
         },
         [](double c, double t) {
             // The slope has no special cases at the ends; the formula applies there as it does
             // elsewhere.
             const double v = t - 1, a = ElasticAngle(v);
             return -c * std::pow(2, 10 * v) *
                    (10 * kLn2 * std::sin(a) + (2 * kPi / 0.3) * std::cos(a));
         },
         1},
        {EaseKind::EaseOutElastic, "EaseOutElastic",
         [](double b, double c, double t) {
             if (t == 0) return b;
             // Here it is the far end that the formula misses: at t = 1 the decaying wave still
             // adds c * 2^-10 * 0.5.
             if (t == 1) return b + c;
             return c * std::pow(2, -10 * t) * std::sin(ElasticAngle(t)) + c + b;
         },
         [](double c, double t) {
             const double a = ElasticAngle(t);
             return c * std::pow(2, -10 * t) *
                    ((2 * kPi / 0.3) * std::cos(a) - 10 * kLn2 * std::sin(a));
         },
         1},
        {EaseKind::EaseInOutElastic, "EaseInOutElastic",
         [](double b, double c, double t) {
             const double u = 2 * t;
             if (t == 0) return b;
             if (u == 2) return b + c;
             // The shifted time a runs from -1 to 1 and is 0 in the middle, where the sine is -1.
             // The first branch tends to b + c / 2 there and the second gives -c / 2 + c + b, the
             // same value.
             const double a = u - 1, A = ElasticAngle(a);
             return u < 1 ? -c / 2 * std::pow(2, 10 * a) * std::sin(A) + b
                          : c / 2 * std::pow(2, -10 * a) * std::sin(A) + c + b;
         },
         [](double c, double t) {
             const double u = 2 * t, a = u - 1, A = ElasticAngle(a);
             // kPi / 0.3 and 5 * kLn2 are half of the factors in the other two elastic slopes,
             // which is the row's 0.5 written out.
             return u < 1 ? -c * std::pow(2, 10 * a) *
                                (5 * kLn2 * std::sin(A) + (kPi / 0.3) * std::cos(A))
                          : c * std::pow(2, -10 * a) *
                                ((kPi / 0.3) * std::cos(A) - 5 * kLn2 * std::sin(A));
         },
         0.5},
    };
    return rows;
}

struct Ends {
    float start, end;
};
// A plain 0 to 1, a start that is not zero, and a falling range with c = -4, which shows up a lost
// start value or a wrong sign.
const Ends kEnds[] = {{0.0f, 1.0f}, {2.0f, 5.0f}, {1.0f, -3.0f}};
// Includes both ends, the seam at 0.5 and one time on either side of the range, where clamping and
// extrapolating curves differ.
const float kTimes[] = {-0.2f, 0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f, 1.2f};

// NaN equals nothing, itself included, and the difference of two infinities is NaN, so both need a
// branch of their own. Otherwise the tolerance is 2e-4, growing with the expected value once that
// exceeds 1: for 40 it is 0.008.
void ExpectNear(double expected, float actual, const std::string& where) {
    // The circular curves get here outside their range: EaseInCirc at t = 1.2 takes the root of 1
    // - 1.44, and EaseOutCirc does the same at t = -0.2.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << where << ": expected NaN, got " << actual;
    } else if (std::isinf(expected)) {
        EXPECT_EQ(static_cast<double>(actual), expected) << where;
    } else {
        EXPECT_NEAR(actual, expected, 2e-4 * std::max(1.0, std::abs(expected))) << where;
    }
}

// The sorted kinds must be exactly 1 to 32, so a missing row and a repeated one both fail. Without
// this check the loops over the table would silently pass over a kind that has no row.
TEST(EasingFunctionsTest, TheTablesCoverEveryKindOnce) {
    std::vector<int> seen;
    for (const Row& row : Rows()) seen.push_back(static_cast<int>(row.kind));
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(32);
    for (int i = 0; i < 32; ++i) all[i] = i + 1;
    EXPECT_EQ(seen, all);
}

TEST(EasingFunctionsTest, EveryCurveMatchesItsDefinitionAtTheSamplePoints) {
    for (const Row& row : Rows()) {
        const EaseCurve curve = EasingFunctions::GetCurve(row.kind);
        ASSERT_NE(curve, nullptr) << row.name;
        for (const Ends& e : kEnds) {
            for (float t : kTimes) {
                // The end is widened before the subtraction, so the change is computed in double.
                // The time stays the float sample that the tested curve gets, so its rounding does
                // not count as an error.
                const double expected = row.curve(e.start, double(e.end) - e.start, t);
                ExpectNear(expected, curve(e.start, e.end, t),
                           row.name + "(" + std::to_string(e.start) + ", " + std::to_string(e.end) +
                               ", " + std::to_string(t) + ")");
            }
        }
    }
}

TEST(EasingFunctionsTest, EveryDerivativeMatchesItsDefinitionAtTheSamplePoints) {
    for (const Row& row : Rows()) {
        const EaseCurve derivative = EasingFunctions::GetDerivative(row.kind);
        ASSERT_NE(derivative, nullptr) << row.name;
        for (const Ends& e : kEnds) {
            for (float t : kTimes) {
                const double expected = row.slope(double(e.end) - e.start, t);
                ExpectNear(expected, derivative(e.start, e.end, t),
                           row.name + "D(" + std::to_string(e.start) + ", " +
                               std::to_string(e.end) + ", " + std::to_string(t) + ")");
            }
        }
    }
}

// Inside (0, 1), away from the pieces' seams, each derivative is the curve's slope times
// its documented factor (one half for the curves on doubled time and for in-out bounce).
TEST(EasingFunctionsTest, DerivativesAreTheSlopesOfTheCurves) {
    // A step small enough for the slope to be nearly constant across it, yet large enough that
    // float rounding in the two curve values does not drown their difference.
    const float h = 1e-3f;
    for (const Row& row : Rows()) {
        const EaseCurve curve = EasingFunctions::GetCurve(row.kind);
        const EaseCurve derivative = EasingFunctions::GetDerivative(row.kind);
        // None of these times lies within h of a seam, where the two samples would fall on
        // different pieces. The out-bounce, for example, changes piece near 0.364, 0.727 and
        // 0.909, and the in-out curves at 0.5.
        for (float t : {0.1f, 0.3f, 0.6f, 0.85f}) {
            // A central difference. It divides by the distance between the two rounded float times
            // instead of by 2h, so rounding in t + h and t - h does not distort the slope.
            const double slope =
                (double(curve(2.0f, 5.0f, t + h)) - double(curve(2.0f, 5.0f, t - h))) /
                (double(t + h) - double(t - h));
            const double expected = slope * row.slopeFactor;
            EXPECT_NEAR(derivative(2.0f, 5.0f, t), expected,
                        5e-3 * std::max(1.0, std::abs(expected)))
                << row.name << " at " << t;
        }
    }
}

TEST(EasingFunctionsTest, NoneAndUnknownKindsHaveNoCurve) {
    // 0 and 33 lie just outside the valid range of 1 to 32 on either side.
    for (int number : {0, 33, -1}) {
        EXPECT_EQ(EasingFunctions::GetCurve(static_cast<EaseKind>(number)), nullptr) << number;
        EXPECT_EQ(EasingFunctions::GetDerivative(static_cast<EaseKind>(number)), nullptr) << number;
    }
}

TEST(EasingFunctionsTest, TheDeliberateDeviationsHold) {
    // Linear clamps; the others extrapolate.
    EXPECT_EQ(EasingFunctions::Linear(2, 5, 1.5f), 5.0f);
    EXPECT_EQ(EasingFunctions::Linear(2, 5, -1.0f), 2.0f);
    // The derivative of Linear is the plain difference 5 - 2 = 3, even at times where the clamped
    // curve no longer moves.
    EXPECT_EQ(EasingFunctions::LinearD(2, 5, 7.0f), 3.0f);
    EXPECT_FLOAT_EQ(EasingFunctions::EaseInQuad(2, 5, 2.0f), 2.0f + 4.0f * 3.0f);
    // The exponential curves have no special cases at their ends.
    EXPECT_FLOAT_EQ(EasingFunctions::EaseInExpo(0, 1, 0.0f), 0.0009765625f);
    // 2^-10 is 0.0009765625, the gap that remains at the open end of both exponential curves.
    EXPECT_FLOAT_EQ(EasingFunctions::EaseOutExpo(0, 1, 1.0f), 1.0f - 0.0009765625f);
    // The elastic curves are exact at their ends.
    EXPECT_EQ(EasingFunctions::EaseInElastic(2, 5, 0.0f), 2.0f);
    EXPECT_EQ(EasingFunctions::EaseInElastic(2, 5, 1.0f), 5.0f);
    EXPECT_EQ(EasingFunctions::EaseInOutElastic(2, 5, 1.0f), 5.0f);
    // In-out elastic uses period 0.3 like the others (the published form has 0.45):
    // at t = 0.25 the wave is sin((-0.5 - 0.075) * 2 pi / 0.3).
    const double a = -0.5, angle = (a - 0.075) * 2 * kPi / 0.3;
    // The angle is equivalent to pi / 6, so the sine is 0.5 and the expected value is -0.5 * 2^-5
    // * 0.5 = -0.0078125.
    EXPECT_NEAR(EasingFunctions::EaseInOutElastic(0, 1, 0.25f),
                -0.5 * std::pow(2.0, 10 * a) * std::sin(angle), 1e-6);
    // The last bounce piece lands on the end.
    EXPECT_NEAR(EasingFunctions::EaseOutBounce(0, 1, 1.0f), 1.0f, 1e-6);
    // u = 1 is not below 1: the second branch.
    EXPECT_FLOAT_EQ(EasingFunctions::EaseInOutQuad(0, 1, 0.5f), 0.5f);
    EXPECT_EQ(EasingFunctions::EaseInOutBack(0, 1, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EasingFunctions::EaseInOutBack(0, 1, 1.0f), 1.0f);
    // The curve first pulls back below its start: at u = 0.2 it is about 0.02 * (0.72 - 2.59) =
    // -0.04. At t = 0.9 it overshoots the end by the same amount.
    EXPECT_LT(EasingFunctions::EaseInOutBack(0, 1, 0.1f), 0.0f);
    EXPECT_GT(EasingFunctions::EaseInOutBack(0, 1, 0.9f), 1.0f);
    // The root is taken of 1 - 1.5^2 = -1.25, since this curve does not clamp its time.
    EXPECT_TRUE(std::isnan(EasingFunctions::EaseOutCirc(0, 1, 2.5f)));
    // Spring clamps and ends at the end.
    EXPECT_FLOAT_EQ(EasingFunctions::Spring(2, 5, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ(EasingFunctions::Spring(2, 5, 3.0f), 5.0f);
    EXPECT_EQ(EasingFunctions::Spring(2, 5, -1.0f), 2.0f);
}

TEST(EasingFunctionsTest, TheBounceSeamAtTwoPointFiveOverTwoPointSevenFiveIsTakenInDouble) {
    // The largest float below 2.5 / 2.75 in double still belongs to the third piece.
    const float below = std::nextafter(static_cast<float>(2.5 / 2.75), 0.0f);
    const float at = static_cast<float>(2.5 / 2.75);
    // Converting the seam to float may round it up or down, and that decides which piece a
    // comparison in double picks. The expected value below follows the same comparison instead of
    // assuming a direction.
    const bool atIsBelow = static_cast<double>(at) < 2.5 / 2.75;
    EXPECT_NEAR(EasingFunctions::EaseOutBounce(0, 1, below),
                kK * std::pow(double(below) - 2.25 / 2.75, 2) + 0.9375, 1e-5);
    const double atExpected = atIsBelow ? kK * std::pow(double(at) - 2.25 / 2.75, 2) + 0.9375
                                        : kK * std::pow(double(at) - 2.625 / 2.75, 2) + 0.984375;
    EXPECT_NEAR(EasingFunctions::EaseOutBounce(0, 1, at), atExpected, 1e-5);
}

}  // namespace
