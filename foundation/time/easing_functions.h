#pragma once
// The game's own easing curves (Penner's equations with duration 1, plus a Spring), each
// with its derivative. A curve maps (start, end, t) to a value; t runs from 0 to 1 and
// only Linear and Spring clamp it, the others extrapolate (the circular ones give NaN
// where their root is of a negative number). Deliberate differences from the published
// forms: the exponential curves have no special cases at the ends (EaseInExpo(0, 1, 0) is
// 2^-10), all three elastic curves use amplitude c and period 0.3, and Linear clamps.
// Derivatives are d/dt, except that the in-out curves built on the doubled time u = 2t
// (quad, cubic, quart, quint, expo, circ, back, elastic) and EaseInOutBounce give half
// the slope in t, and LinearD is c whatever t is. Single precision throughout.
#include <cstdint>

namespace Brevik::Util {

enum class EaseKind : std::int32_t {
    None = 0,
    EaseInQuad = 1,
    EaseOutQuad = 2,
    EaseInOutQuad = 3,
    EaseInCubic = 4,
    EaseOutCubic = 5,
    EaseInOutCubic = 6,
    EaseInQuart = 7,
    EaseOutQuart = 8,
    EaseInOutQuart = 9,
    EaseInQuint = 10,
    EaseOutQuint = 11,
    EaseInOutQuint = 12,
    EaseInSine = 13,
    EaseOutSine = 14,
    EaseInOutSine = 15,
    EaseInExpo = 16,
    EaseOutExpo = 17,
    EaseInOutExpo = 18,
    EaseInCirc = 19,
    EaseOutCirc = 20,
    EaseInOutCirc = 21,
    Linear = 22,
    Spring = 23,
    EaseInBounce = 24,
    EaseOutBounce = 25,
    EaseInOutBounce = 26,
    EaseInBack = 27,
    EaseOutBack = 28,
    EaseInOutBack = 29,
    EaseInElastic = 30,
    EaseOutElastic = 31,
    EaseInOutElastic = 32,
};

// (start, end, t) -> value; every curve and every derivative has this form.
using EaseCurve = float (*)(float start, float end, float t);

class EasingFunctions {
  public:
    // ln 2, used by the derivatives of the exponential and elastic curves.
    static constexpr float NaturalLog2 = 0.6931472f;

    // The curve or derivative of a kind from 1 to 32; nullptr for None and any other number.
    static EaseCurve GetCurve(EaseKind kind);
    static EaseCurve GetDerivative(EaseKind kind);

    static float Linear(float start, float end, float t);
    static float Spring(float start, float end, float t);
    static float EaseInQuad(float start, float end, float t);
    static float EaseOutQuad(float start, float end, float t);
    static float EaseInOutQuad(float start, float end, float t);
    static float EaseInCubic(float start, float end, float t);
    static float EaseOutCubic(float start, float end, float t);
    static float EaseInOutCubic(float start, float end, float t);
    static float EaseInQuart(float start, float end, float t);
    static float EaseOutQuart(float start, float end, float t);
    static float EaseInOutQuart(float start, float end, float t);
    static float EaseInQuint(float start, float end, float t);
    static float EaseOutQuint(float start, float end, float t);
    static float EaseInOutQuint(float start, float end, float t);
    static float EaseInSine(float start, float end, float t);
    static float EaseOutSine(float start, float end, float t);
    static float EaseInOutSine(float start, float end, float t);
    static float EaseInExpo(float start, float end, float t);
    static float EaseOutExpo(float start, float end, float t);
    static float EaseInOutExpo(float start, float end, float t);
    static float EaseInCirc(float start, float end, float t);
    static float EaseOutCirc(float start, float end, float t);
    static float EaseInOutCirc(float start, float end, float t);
    static float EaseInBounce(float start, float end, float t);
    static float EaseOutBounce(float start, float end, float t);
    static float EaseInOutBounce(float start, float end, float t);
    static float EaseInBack(float start, float end, float t);
    static float EaseOutBack(float start, float end, float t);
    static float EaseInOutBack(float start, float end, float t);
    static float EaseInElastic(float start, float end, float t);
    static float EaseOutElastic(float start, float end, float t);
    static float EaseInOutElastic(float start, float end, float t);

    static float LinearD(float start, float end, float t);
    static float SpringD(float start, float end, float t);
    static float EaseInQuadD(float start, float end, float t);
    static float EaseOutQuadD(float start, float end, float t);
    static float EaseInOutQuadD(float start, float end, float t);
    static float EaseInCubicD(float start, float end, float t);
    static float EaseOutCubicD(float start, float end, float t);
    static float EaseInOutCubicD(float start, float end, float t);
    static float EaseInQuartD(float start, float end, float t);
    static float EaseOutQuartD(float start, float end, float t);
    static float EaseInOutQuartD(float start, float end, float t);
    static float EaseInQuintD(float start, float end, float t);
    static float EaseOutQuintD(float start, float end, float t);
    static float EaseInOutQuintD(float start, float end, float t);
    static float EaseInSineD(float start, float end, float t);
    static float EaseOutSineD(float start, float end, float t);
    static float EaseInOutSineD(float start, float end, float t);
    static float EaseInExpoD(float start, float end, float t);
    static float EaseOutExpoD(float start, float end, float t);
    static float EaseInOutExpoD(float start, float end, float t);
    static float EaseInCircD(float start, float end, float t);
    static float EaseOutCircD(float start, float end, float t);
    static float EaseInOutCircD(float start, float end, float t);
    static float EaseInBounceD(float start, float end, float t);
    static float EaseOutBounceD(float start, float end, float t);
    static float EaseInOutBounceD(float start, float end, float t);
    static float EaseInBackD(float start, float end, float t);
    static float EaseOutBackD(float start, float end, float t);
    static float EaseInOutBackD(float start, float end, float t);
    static float EaseInElasticD(float start, float end, float t);
    static float EaseOutElasticD(float start, float end, float t);
    static float EaseInOutElasticD(float start, float end, float t);
};

}  // namespace Brevik::Util
