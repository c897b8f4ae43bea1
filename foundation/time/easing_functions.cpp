/*
 * Computes easing curves between two values, together with a companion slope function for each. A
 * caller picks an EaseKind, gets a plain function pointer from GetCurve or GetDerivative, and
 * calls it with start, end and a progress t that normally runs from 0 to 1. Nearly all the
 * functions scale a unit shape by c = end - start, and the curves then add start back. Only
 * Linear, Spring and SpringD clamp t; the others follow their formula outside that range. Nothing
 * here keeps state, so calls may come in any order.
 */
#include "foundation/time/easing_functions.h"

#include <algorithm>
#include <cmath>

namespace Brevik::Util {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// The slope of 2^x is 2^x times ln 2, so the exponential and elastic slopes carry this factor.
constexpr float kLn2 = EasingFunctions::NaturalLog2;

// The elastic curves: period 0.3 and phase shift period / 4 for all three.
constexpr float kElasticPeriod = 0.3f;
// A quarter period puts the sine at -1 when its time is 0. That makes EaseOutElastic's formula
// begin at start: c * 1 * (-1) + c = 0.
constexpr float kElasticShift = kElasticPeriod / 4.0f;

// Sets how far the back curves swing past their ends. With this value EaseInBack dips about 10% of
// the range below start, near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;
// The in-out curve halves each of its two parts, which would also halve the swing. The larger
// factor, about 2.595, brings the dip back to roughly 10% of the whole range.
constexpr float kInOutBackOvershoot = kBackOvershoot * 1.525f;

// Equals 2.75 squared, so the first parabola of the bounce reaches exactly 1 at t = 1 / 2.75.
constexpr float kBounce = 7.5625f;

// Single-precision results of the double-precision functions.
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
float Pow(float x, float y) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
// Spring and SpringD depend on this: they raise 1 - t to a fractional power, which is NaN for a
// negative base.
float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// The offset of the piece of the bounce rule that x falls in.
float BounceOffset(float x) {
    // The limits must stay the same as in EaseOutBounce, or curve and slope would change pieces at
    // different times. The tests run in rising order, so the first match is the right piece.
    if (x < 1.0f / 2.75f) return 0.0f;
    if (x < 2.0f / 2.75f) return 1.5f / 2.75f;
    // Compared in double, exactly as EaseOutBounce does, so that both choose the same piece for a
    // t right at the limit.
    if (static_cast<double>(x) < 2.5 / 2.75) return 2.25f / 2.75f;
    return 2.625f / 2.75f;
}

// Differentiates c * kBounce * (x - offset)^2; the height added to each piece is constant and
// drops out. For c = 1 and x = 0.5 the offset is about 0.5455 and the slope -0.6875: the value is
// moving back from its first hit on the end.
float BounceSlope(float c, float x) {
    return 2.0f * kBounce * c * (x - BounceOffset(x));
}

}  // namespace

// Returns a pointer to a static function, so there is nothing to release. None, or a number
// outside the enum, gives nullptr, which the caller has to check before calling. With no default
// case, a compiler can warn when a new kind is not handled.
EaseCurve EasingFunctions::GetCurve(EaseKind kind) {
    switch (kind) {
        case EaseKind::EaseInQuad:
            return &EaseInQuad;
        case EaseKind::EaseOutQuad:
            return &EaseOutQuad;
        case EaseKind::EaseInOutQuad:
            return &EaseInOutQuad;
        case EaseKind::EaseInCubic:
            return &EaseInCubic;
        case EaseKind::EaseOutCubic:
            return &EaseOutCubic;
        case EaseKind::EaseInOutCubic:
            return &EaseInOutCubic;
        case EaseKind::EaseInQuart:
            return &EaseInQuart;
        case EaseKind::EaseOutQuart:
            return &EaseOutQuart;
        case EaseKind::EaseInOutQuart:
            return &EaseInOutQuart;
        case EaseKind::EaseInQuint:
            return &EaseInQuint;
        case EaseKind::EaseOutQuint:
            return &EaseOutQuint;
        case EaseKind::EaseInOutQuint:
            return &EaseInOutQuint;
        case EaseKind::EaseInSine:
            return &EaseInSine;
        case EaseKind::EaseOutSine:
            return &EaseOutSine;
        case EaseKind::EaseInOutSine:
            return &EaseInOutSine;
        case EaseKind::EaseInExpo:
            return &EaseInExpo;
        case EaseKind::EaseOutExpo:
            return &EaseOutExpo;
        case EaseKind::EaseInOutExpo:
            return &EaseInOutExpo;
        case EaseKind::EaseInCirc:
            return &EaseInCirc;
        case EaseKind::EaseOutCirc:
            return &EaseOutCirc;
        case EaseKind::EaseInOutCirc:
            return &EaseInOutCirc;
        case EaseKind::Linear:
            return &Linear;
        case EaseKind::Spring:
            return &Spring;
        case EaseKind::EaseInBounce:
            return &EaseInBounce;
        case EaseKind::EaseOutBounce:
            return &EaseOutBounce;
        case EaseKind::EaseInOutBounce:
            return &EaseInOutBounce;
        case EaseKind::EaseInBack:
            return &EaseInBack;
        case EaseKind::EaseOutBack:
            return &EaseOutBack;
        case EaseKind::EaseInOutBack:
            return &EaseInOutBack;
        case EaseKind::EaseInElastic:
            return &EaseInElastic;
        case EaseKind::EaseOutElastic:
            return &EaseOutElastic;
        case EaseKind::EaseInOutElastic:
            return &EaseInOutElastic;
        case EaseKind::None:
            break;
    }
    return nullptr;
}

// Handles the same kinds as GetCurve, so a kind with a curve also has a slope function. A new kind
// has to be added to both switches to keep that true.
EaseCurve EasingFunctions::GetDerivative(EaseKind kind) {
    switch (kind) {
        case EaseKind::EaseInQuad:
            return &EaseInQuadD;
        case EaseKind::EaseOutQuad:
            return &EaseOutQuadD;
        case EaseKind::EaseInOutQuad:
            return &EaseInOutQuadD;
        case EaseKind::EaseInCubic:
            return &EaseInCubicD;
        case EaseKind::EaseOutCubic:
            return &EaseOutCubicD;
        case EaseKind::EaseInOutCubic:
            return &EaseInOutCubicD;
        case EaseKind::EaseInQuart:
            return &EaseInQuartD;
        case EaseKind::EaseOutQuart:
            return &EaseOutQuartD;
        case EaseKind::EaseInOutQuart:
            return &EaseInOutQuartD;
        case EaseKind::EaseInQuint:
            return &EaseInQuintD;
        case EaseKind::EaseOutQuint:
            return &EaseOutQuintD;
        case EaseKind::EaseInOutQuint:
            return &EaseInOutQuintD;
        case EaseKind::EaseInSine:
            return &EaseInSineD;
        case EaseKind::EaseOutSine:
            return &EaseOutSineD;
        case EaseKind::EaseInOutSine:
            return &EaseInOutSineD;
        case EaseKind::EaseInExpo:
            return &EaseInExpoD;
        case EaseKind::EaseOutExpo:
            return &EaseOutExpoD;
        case EaseKind::EaseInOutExpo:
            return &EaseInOutExpoD;
        case EaseKind::EaseInCirc:
            return &EaseInCircD;
        case EaseKind::EaseOutCirc:
            return &EaseOutCircD;
        case EaseKind::EaseInOutCirc:
            return &EaseInOutCircD;
        case EaseKind::Linear:
            return &LinearD;
        case EaseKind::Spring:
            return &SpringD;
        case EaseKind::EaseInBounce:
            return &EaseInBounceD;
        case EaseKind::EaseOutBounce:
            return &EaseOutBounceD;
        case EaseKind::EaseInOutBounce:
            return &EaseInOutBounceD;
        case EaseKind::EaseInBack:
            return &EaseInBackD;
        case EaseKind::EaseOutBack:
            return &EaseOutBackD;
        case EaseKind::EaseInOutBack:
            return &EaseInOutBackD;
        case EaseKind::EaseInElastic:
            return &EaseInElasticD;
        case EaseKind::EaseOutElastic:
            return &EaseOutElasticD;
        case EaseKind::EaseInOutElastic:
            return &EaseInOutElasticD;
        case EaseKind::None:
            break;
    }
    return nullptr;
}

// ---- curves ----

float EasingFunctions::Linear(float start, float end, float t) {
    // From 10 to 20, t = 0.25 gives 12.5, and a t of 1.5 is held at 20.
    return start + (end - start) * Clamp01(t);
}

// A damped sine is added to the progress, and the sum is multiplied by a factor that falls from
// 2.2 to 1. At s = 0.5 the shape is already about 1.05, so the value passes end and comes back. At
// s = 1 the damping is 0 and the factor 1, which leaves exactly 1.
float EasingFunctions::Spring(float start, float end, float t) {
    const float s = Clamp01(t);
    const float shaped = (Sin(s * kPi * (0.2f + 2.5f * s * s * s)) * Pow(1.0f - s, 2.2f) + s) *
                         (1.0f + 1.2f * (1.0f - s));
    return start + (end - start) * shaped;
}

// A range that runs downward works too, because c is then negative: from 20 to 10, t = 0.5 gives
// 17.5.
float EasingFunctions::EaseInQuad(float start, float end, float t) {
    const float c = end - start;
    return c * t * t + start;
}

float EasingFunctions::EaseOutQuad(float start, float end, float t) {
    const float c = end - start;
    // Fast first, then slowing: t = 0.5 has already covered 0.75 of the range.
    return -c * t * (t - 2.0f) + start;
}

// Doubles the time and joins two half-height parabolas at t = 0.5, where both give half the range.
float EasingFunctions::EaseInOutQuad(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return c * 0.5f * u * u + start;
    u -= 1.0f;
    // For t = 0.75, u is 0.5 here and the bracket is -1.75, so 0.875 of the range is covered.
    return -c * 0.5f * (u * (u - 2.0f) - 1.0f) + start;
}

float EasingFunctions::EaseInCubic(float start, float end, float t) {
    const float c = end - start;
    return c * t * t * t + start;
}

float EasingFunctions::EaseOutCubic(float start, float end, float t) {
    const float c = end - start;
    // Shifts the time so that v runs from -1 to 0. The cube then rises from -1 to 0, and adding 1
    // turns that into 0 to 1.
    const float v = t - 1.0f;
    return c * (v * v * v + 1.0f) + start;
}

float EasingFunctions::EaseInOutCubic(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return c * 0.5f * u * u * u + start;
    // After this step u runs from -1 to 0 in the second half. At u = -1 the result is half the
    // range, which meets the first branch.
    u -= 2.0f;
    return c * 0.5f * (u * u * u + 2.0f) + start;
}

float EasingFunctions::EaseInQuart(float start, float end, float t) {
    const float c = end - start;
    return c * t * t * t * t + start;
}

float EasingFunctions::EaseOutQuart(float start, float end, float t) {
    const float c = end - start;
    const float v = t - 1.0f;
    // An even power loses the sign of v, so v^4 falls from 1 to 0 and the leading minus turns it
    // into a rise. The odd powers of the cubic and quintic curves need no such flip.
    return -c * (v * v * v * v - 1.0f) + start;
}

float EasingFunctions::EaseInOutQuart(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return c * 0.5f * u * u * u * u + start;
    u -= 2.0f;
    // Sign flipped for the even power again: u = -1 gives half the range and u = 0 all of it.
    return -c * 0.5f * (u * u * u * u - 2.0f) + start;
}

float EasingFunctions::EaseInQuint(float start, float end, float t) {
    const float c = end - start;
    return c * t * t * t * t * t + start;
}

float EasingFunctions::EaseOutQuint(float start, float end, float t) {
    const float c = end - start;
    const float v = t - 1.0f;
    // The higher the power, the earlier most of the way is done: at t = 0.5 this has covered
    // 0.96875 of the range, the cubic 0.875.
    return c * (v * v * v * v * v + 1.0f) + start;
}

float EasingFunctions::EaseInOutQuint(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    // The start is very slow: t = 0.25 gives u = 0.5 and only 0.015625 of the range.
    if (u < 1.0f) return c * 0.5f * u * u * u * u * u + start;
    u -= 2.0f;
    return c * 0.5f * (u * u * u * u * u + 2.0f) + start;
}

float EasingFunctions::EaseInSine(float start, float end, float t) {
    const float c = end - start;
    // Runs down the first quarter of a cosine, from 1 to 0, and subtracts it from the full range.
    return -c * Cos(t * kHalfPi) + c + start;
}

float EasingFunctions::EaseOutSine(float start, float end, float t) {
    const float c = end - start;
    // Reaches half the range at t = 1/3, where the angle is 30 degrees.
    return c * Sin(t * kHalfPi) + start;
}

float EasingFunctions::EaseInOutSine(float start, float end, float t) {
    const float c = end - start;
    // Uses half a cosine wave, from 1 to -1. The minus and the 0.5 map that to 0 to 1 in one
    // formula, so no split at the middle is needed.
    return -c * 0.5f * (Cos(kPi * t) - 1.0f) + start;
}

float EasingFunctions::EaseInExpo(float start, float end, float t) {
    const float c = end - start;
    // The power never reaches 0: at t = 0 the result is start + c / 1024, and end is reached at t
    // = 1.
    return c * Pow(2.0f, 10.0f * (t - 1.0f)) + start;
}

float EasingFunctions::EaseOutExpo(float start, float end, float t) {
    const float c = end - start;
    // The mirror case: begins at start, and at t = 1 is still c / 1024 short of end.
    return c * (-Pow(2.0f, -10.0f * t) + 1.0f) + start;
}

float EasingFunctions::EaseInOutExpo(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return c * 0.5f * Pow(2.0f, 10.0f * (u - 1.0f)) + start;
    u -= 1.0f;
    // Both branches give half the range at the middle. The remaining gap at each end is c / 2048.
    return c * 0.5f * (-Pow(2.0f, -10.0f * u) + 2.0f) + start;
}

float EasingFunctions::EaseInCirc(float start, float end, float t) {
    const float c = end - start;
    // Follows a quarter circle: t = 0.6 gives 1 - 0.8 = 0.2 of the range. The root needs t between
    // -1 and 1; beyond that the result is NaN.
    return -c * (Sqrt(1.0f - t * t) - 1.0f) + start;
}

float EasingFunctions::EaseOutCirc(float start, float end, float t) {
    const float c = end - start;
    const float v = t - 1.0f;
    // Here v, not t, must lie between -1 and 1. For t = 0.4, v is -0.6 and 0.8 of the range is
    // covered.
    return c * Sqrt(1.0f - v * v) + start;
}

float EasingFunctions::EaseInOutCirc(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    // Each half is a quarter circle at half size: t = 0.3 gives 0.1 of the range, and t = 0.7
    // gives 0.9 in the branch below.
    if (u < 1.0f) return -c * 0.5f * (Sqrt(1.0f - u * u) - 1.0f) + start;
    u -= 2.0f;
    return c * 0.5f * (Sqrt(1.0f - u * u) + 1.0f) + start;
}

// Four pieces of the same parabola, each shifted in time and raised. The heights fit the shifts so
// that neighbours meet at the end value: at t = 1 / 2.75 the second piece gives 0.25 + 0.75 = 1.
// Changing one constant alone would make the curve jump.
float EasingFunctions::EaseOutBounce(float start, float end, float t) {
    const float c = end - start;
    if (t < 1.0f / 2.75f) return c * (kBounce * t * t) + start;
    if (t < 2.0f / 2.75f) {
        const float v = t - 1.5f / 2.75f;
        return c * (kBounce * v * v + 0.75f) + start;
    }
    if (static_cast<double>(t) < 2.5 / 2.75) {
        const float v = t - 2.25f / 2.75f;
        return c * (kBounce * v * v + 0.9375f) + start;
    }
    // The last and smallest hop, down to 0.984375 of the range; it returns to 1 at t = 1.
    const float v = t - 2.625f / 2.75f;
    return c * (kBounce * v * v + 0.984375f) + start;
}

float EasingFunctions::EaseInBounce(float start, float end, float t) {
    const float c = end - start;
    // Plays the out curve backwards and upside down. The inner call starts from 0 so that start is
    // added only once. At t = 0.5 the out curve gives 0.765625, so this gives 0.234375.
    return c - EaseOutBounce(0.0f, c, 1.0f - t) + start;
}

float EasingFunctions::EaseInOutBounce(float start, float end, float t) {
    const float c = end - start;
    // Each half runs a complete bounce at double speed and half height. For t = 0.25 that is half
    // of 0.234375; the branch below adds c * 0.5 to begin where this one stops.
    if (t < 0.5f) return EaseInBounce(0.0f, c, t * 2.0f) * 0.5f + start;
    return EaseOutBounce(0.0f, c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f + start;
}

float EasingFunctions::EaseInBack(float start, float end, float t) {
    const float c = end - start;
    // The bracket is negative until t is about 0.63, which keeps the value on the far side of
    // start before it heads for end.
    return c * t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot) + start;
}

float EasingFunctions::EaseOutBack(float start, float end, float t) {
    const float c = end - start;
    const float v = t - 1.0f;
    // The mirror of EaseInBack: it passes end by about 10% near t = 0.58 and then settles back.
    return c * (v * v * ((kBackOvershoot + 1.0f) * v + kBackOvershoot) + 1.0f) + start;
}

float EasingFunctions::EaseInOutBack(float start, float end, float t) {
    const float c = end - start;
    constexpr float s = kInOutBackOvershoot;
    float u = t * 2.0f;
    if (u < 1.0f) return c * 0.5f * (u * u * ((s + 1.0f) * u - s)) + start;
    u -= 2.0f;
    // The sign of s changes with the sign of u, so the swing past end mirrors the one before
    // start.
    return c * 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f) + start;
}

float EasingFunctions::EaseInElastic(float start, float end, float t) {
    const float c = end - start;
    // The formula alone would miss start by about c / 2048 at t = 0. The test is for exactly 0, so
    // a tiny positive t still goes through the formula.
    if (t == 0.0f) return start;
    if (t == 1.0f) return start + c;
    const float v = t - 1.0f;
    return -(c * Pow(2.0f, 10.0f * v) * Sin((v - kElasticShift) * kTwoPi / kElasticPeriod)) + start;
}

float EasingFunctions::EaseOutElastic(float start, float end, float t) {
    const float c = end - start;
    if (t == 0.0f) return start;
    // Without this the last value would lie about c / 2048 beyond end, since the wave has not died
    // out at t = 1.
    if (t == 1.0f) return start + c;
    return c * Pow(2.0f, -10.0f * t) * Sin((t - kElasticShift) * kTwoPi / kElasticPeriod) + c +
           start;
}

float EasingFunctions::EaseInOutElastic(float start, float end, float t) {
    const float c = end - start;
    if (t == 0.0f) return start;
    const float u = t * 2.0f;
    if (u == 2.0f) return start + c;
    // Centres the time on the middle, so a runs from -1 to 1. The swing grows up to a = 0 and
    // shrinks after it, and both branches give half the range there.
    const float a = u - 1.0f;
    const float wave = Sin((a - kElasticShift) * kTwoPi / kElasticPeriod);
    if (u < 1.0f) return -0.5f * (c * Pow(2.0f, 10.0f * a) * wave) + start;
    return c * Pow(2.0f, -10.0f * a) * wave * 0.5f + c + start;
}

// ---- derivatives ----

float EasingFunctions::LinearD(float start, float end, float /*t*/) {
    // The slope is the same for every t, so the parameter is left unnamed.
    return end - start;
}

// Applies the product rule to Spring's two factors: `inner` is the slope of the damped sine plus
// s, and -1.2 is the slope of the second factor. At s = 1 this leaves 1 - 1.2 = -0.2 times c,
// because the curve comes down to end from beyond it. A change to a constant in Spring has to be
// repeated here.
float EasingFunctions::SpringD(float start, float end, float t) {
    const float c = end - start;
    const float s = Clamp01(t);
    const float theta = kPi * s * (0.2f + 2.5f * s * s * s);
    // The slope of theta, which multiplied out is pi * (0.2 * s + 2.5 * s^4).
    const float thetaD = kPi * (0.2f + 10.0f * s * s * s);
    const float rest = 1.0f - s;
    const float sinTheta = Sin(theta);
    const float inner =
        Cos(theta) * thetaD * Pow(rest, 2.2f) - 2.2f * sinTheta * Pow(rest, 1.2f) + 1.0f;
    return c * (inner * (1.0f + 1.2f * rest) - 1.2f * (sinTheta * Pow(rest, 2.2f) + s));
}

float EasingFunctions::EaseInQuadD(float start, float end, float t) {
    return 2.0f * (end - start) * t;
}

float EasingFunctions::EaseOutQuadD(float start, float end, float t) {
    // Falls from 2c at t = 0 to 0 at t = 1.
    return -2.0f * (end - start) * (t - 1.0f);
}

float EasingFunctions::EaseInOutQuadD(float start, float end, float t) {
    const float c = end - start;
    const float u = t * 2.0f;
    if (u < 1.0f) return c * u;
    // Meets the other branch at c when u = 1 and falls to 0 at the end.
    return c * (2.0f - u);
}

float EasingFunctions::EaseInCubicD(float start, float end, float t) {
    return 3.0f * (end - start) * t * t;
}

float EasingFunctions::EaseOutCubicD(float start, float end, float t) {
    const float v = t - 1.0f;
    return 3.0f * (end - start) * v * v;
}

float EasingFunctions::EaseInOutCubicD(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return 1.5f * c * u * u;
    u -= 2.0f;
    // The same expression as above, but u now runs from -1 to 0; the square makes the two halves
    // symmetric.
    return 1.5f * c * u * u;
}

float EasingFunctions::EaseInQuartD(float start, float end, float t) {
    return 4.0f * (end - start) * t * t * t;
}

float EasingFunctions::EaseOutQuartD(float start, float end, float t) {
    const float v = t - 1.0f;
    // v is negative before the end and its cube keeps that sign, so the minus gives the slope the
    // sign of c.
    return -4.0f * (end - start) * v * v * v;
}

float EasingFunctions::EaseInOutQuartD(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return 2.0f * c * u * u * u;
    u -= 2.0f;
    // The odd power needs the minus: at u = -1 it gives 2c, the same as the first branch at u = 1.
    return -2.0f * c * u * u * u;
}

float EasingFunctions::EaseInQuintD(float start, float end, float t) {
    return 5.0f * (end - start) * t * t * t * t;
}

float EasingFunctions::EaseOutQuintD(float start, float end, float t) {
    const float v = t - 1.0f;
    return 5.0f * (end - start) * v * v * v * v;
}

float EasingFunctions::EaseInOutQuintD(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return 2.5f * c * u * u * u * u;
    u -= 2.0f;
    return 2.5f * c * u * u * u * u;
}

float EasingFunctions::EaseInSineD(float start, float end, float t) {
    return (end - start) * kHalfPi * Sin(t * kHalfPi);
}

float EasingFunctions::EaseOutSineD(float start, float end, float t) {
    return (end - start) * kHalfPi * Cos(t * kHalfPi);
}

float EasingFunctions::EaseInOutSineD(float start, float end, float t) {
    // The curve's 0.5 and the pi from its angle combine into kHalfPi. The peak is at t = 0.5.
    return (end - start) * kHalfPi * Sin(kPi * t);
}

float EasingFunctions::EaseInExpoD(float start, float end, float t) {
    // The factor 10 comes from the exponent. At t = 1 the slope is about 6.93 times c.
    return 10.0f * kLn2 * (end - start) * Pow(2.0f, 10.0f * (t - 1.0f));
}

float EasingFunctions::EaseOutExpoD(float start, float end, float t) {
    return 10.0f * kLn2 * (end - start) * Pow(2.0f, -10.0f * t);
}

float EasingFunctions::EaseInOutExpoD(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return 5.0f * kLn2 * c * Pow(2.0f, 10.0f * (u - 1.0f));
    u -= 1.0f;
    return 5.0f * kLn2 * c * Pow(2.0f, -10.0f * u);
}

float EasingFunctions::EaseInCircD(float start, float end, float t) {
    // For t = 0.6 this is 0.6 / 0.8 = 0.75 times c. The slope grows without limit towards t = 1,
    // where the root is 0 and a nonzero c gives infinity.
    return (end - start) * t / Sqrt(1.0f - t * t);
}

float EasingFunctions::EaseOutCircD(float start, float end, float t) {
    const float v = t - 1.0f;
    // Here the steep end is t = 0, where v = -1 makes the root 0. The minus cancels the negative
    // v.
    return -(end - start) * v / Sqrt(1.0f - v * v);
}

float EasingFunctions::EaseInOutCircD(float start, float end, float t) {
    const float c = end - start;
    float u = t * 2.0f;
    if (u < 1.0f) return c * u / (2.0f * Sqrt(1.0f - u * u));
    u -= 2.0f;
    return -c * u / (2.0f * Sqrt(1.0f - u * u));
}

float EasingFunctions::EaseOutBounceD(float start, float end, float t) {
    return BounceSlope(end - start, t);
}

float EasingFunctions::EaseInBounceD(float start, float end, float t) {
    // EaseInBounce negates the out curve and also reverses its time. The two minus signs cancel,
    // so the slope is simply read at 1 - t.
    return BounceSlope(end - start, 1.0f - t);
}

float EasingFunctions::EaseInOutBounceD(float start, float end, float t) {
    const float c = end - start;
    // The first half mirrors its time, as EaseInBounce does, and the second does not: t = 0.25 and
    // t = 0.75 both give w = 0.5.
    const float w = t < 0.5f ? 1.0f - t * 2.0f : t * 2.0f - 1.0f;
    return BounceSlope(c, w) * 0.5f;
}

float EasingFunctions::EaseInBackD(float start, float end, float t) {
    const float c = end - start;
    // The literals are 3 * (kBackOvershoot + 1) and 2 * kBackOvershoot, so they must be changed
    // along with that constant. The slope is 0 near t = 0.42, the lowest point of the dip.
    return c * (8.10474f * t * t - 3.40316f * t);
}

float EasingFunctions::EaseOutBackD(float start, float end, float t) {
    const float c = end - start;
    const float v = t - 1.0f;
    // The product rule on v * v and the bracket, with kBackOvershoot and kBackOvershoot + 1
    // written as numbers. It gives 4.70158 times c at t = 0 and 0 at t = 1.
    return c * (2.70158f * v * v + 2.0f * v * (2.70158f * v + 1.70158f));
}

float EasingFunctions::EaseInOutBackD(float start, float end, float t) {
    const float c = end - start;
    constexpr float s = kInOutBackOvershoot;
    constexpr float s1 = s + 1.0f;
    float u = t * 2.0f;
    if (u < 1.0f) return c * 0.5f * s1 * u * u + c * u * (s1 * u - s);
    u -= 2.0f;
    // At u = -1 this equals the first branch at u = 1, about 2.8 times c, so there is no jump in
    // the middle.
    return c * 0.5f * (s1 * u * u + 2.0f * u * (s1 * u + s));
}

float EasingFunctions::EaseInElasticD(float start, float end, float t) {
    const float c = end - start;
    const float v = t - 1.0f;
    const float angle = (v - kElasticShift) * kTwoPi / kElasticPeriod;
    // The sine term comes from the growing power and the cosine term from the wave itself. Unlike
    // the curve, the formula is used at t = 0 and t = 1 as well.
    return -c * Pow(2.0f, 10.0f * v) *
           (10.0f * kLn2 * Sin(angle) + (kTwoPi / kElasticPeriod) * Cos(angle));
}

float EasingFunctions::EaseOutElasticD(float start, float end, float t) {
    const float c = end - start;
    const float angle = (t - kElasticShift) * kTwoPi / kElasticPeriod;
    // The power shrinks here, so its sine term is subtracted. At t = 0 the sine is -1 and the
    // cosine about 0, which gives about 6.93 times c.
    return c * Pow(2.0f, -10.0f * t) *
           ((kTwoPi / kElasticPeriod) * Cos(angle) - 10.0f * kLn2 * Sin(angle));
}

float EasingFunctions::EaseInOutElasticD(float start, float end, float t) {
    const float c = end - start;
    const float u = t * 2.0f;
    const float a = u - 1.0f;
    const float angle = (a - kElasticShift) * kTwoPi / kElasticPeriod;
    if (u < 1.0f) {
        return -c * Pow(2.0f, 10.0f * a) *
               (5.0f * kLn2 * Sin(angle) + (kPi / kElasticPeriod) * Cos(angle));
    }
    // At a = 0 both branches give about 3.47 times c, because the sine is -1 and the cosine term
    // vanishes there.
    return c * Pow(2.0f, -10.0f * a) *
           ((kPi / kElasticPeriod) * Cos(angle) - 5.0f * kLn2 * Sin(angle));
}

}  // namespace Brevik::Util
