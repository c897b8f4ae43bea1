/*
 * Maps normalised time to an eased ratio with closed formulas, and gives each ease its name.
 * Evaluate selects the formula in one switch and hands the longer Bounce and Elastic curves to the
 * helpers above it. Nothing is stored between calls, so equal inputs give equal ratios. Evaluate
 * does not clamp t, so callers keep it in 0..1: InCirc past 1, for example, takes the root of a
 * negative number and yields NaN.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace eng::tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// k is 2.75 squared, so the first arc reaches 1 at t = 1/2.75. Each later arc is the same parabola
// moved sideways and up so that it touches 1 at both ends: the second is centred on 1.5/2.75, dips
// to 0.75 and is back at 1 at 2/2.75. Changing one constant alone leaves a jump between arcs.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float InBounce(float t) {
    // The Out curve turned backwards and upside down, so the small bounces come first.
    return 1.0f - OutBounce(1.0f - t);
}

// Amplitude below 1 is raised to 1 (then the phase shift is a quarter period).
float ElasticShift(float amplitude, float period, float& a) {
    // Below 1, 1 / a would exceed 1 and asin would give NaN. At exactly 1 both paths agree,
    // because asin(1) is a quarter turn.
    if (amplitude < 1.0f) {
        a = 1.0f;
        return period / 4.0f;
    }
    a = amplitude;
    return period / kTwoPi * std::asin(1.0f / a);
}

float InElastic(float t, const EaseParams& p) {
    // The ends are returned exactly, as the formula only comes near them: at t = 0 the exponential
    // is still 2^-10, about 0.001.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float period = p.period > 0.0f ? p.period : 0.3f;
    float a;
    float s = ElasticShift(p.amplitude, period, a);
    t -= 1.0f;
    return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, const EaseParams& p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float period = p.period > 0.0f ? p.period : 0.3f;
    float a;
    float s = ElasticShift(p.amplitude, period, a);
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float t, const EaseParams& p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float period = p.period > 0.0f ? p.period : 0.45f;
    float a;
    float s = ElasticShift(p.amplitude, period, a);
    // Time becomes -1..1 and the halves meet at 0, where a times the sine is -1, so both formulas
    // give 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / period));
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1.0f;
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& p) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            // The InOut polynomials stretch time to 0..2 and treat each half apart. For t = 0.75,
            // u ends as 0.5 and the result is -0.5 * (-0.75 - 1) = 0.875.
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float v = t - 1.0f;
            return v * v * v + 1.0f;
        }
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            // Runs from -1 to 0 in the second half: -1 gives 0.5, matching the first half, and 0
            // gives 1.
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float v = t - 1.0f;
            // An even power loses the sign of v, hence the negation that OutCubic and OutQuint do
            // without: v = -0.5 gives 1 - 0.0625 = 0.9375.
            return -(v * v * v * v - 1.0f);
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float v = t - 1.0f;
            return v * v * v * v * v + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case Ease::InExpo:
            // 2^-10 is not 0, so the start is pinned; the end needs no guard because 2^0 is
            // exactly 1.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::exp2(10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
        }
        case Ease::InCirc:
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: {
            float v = t - 1.0f;
            return std::sqrt(1.0f - v * v);
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t, p);
        case Ease::OutElastic:
            return OutElastic(t, p);
        case Ease::InOutElastic:
            return InOutElastic(t, p);
        case Ease::InBack: {
            float s = p.overshoot;
            // Negative while t < s / (s + 1), which is up to about 0.63 with the default
            // overshoot; an overshoot of 0 leaves plain t cubed.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = p.overshoot;
            float v = t - 1.0f;
            return v * v * ((s + 1.0f) * v + s) + 1.0f;
        }
        case Ease::InOutBack: {
            float s = p.overshoot * 1.525f;
            float u = t * 2.0f;
            // The halves join at 0.5 whatever s is, since s cancels out at u = 1 here and at u =
            // -1 below.
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a whole bounce curve at half the time and half the height.
            if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
            return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then counts as linear.
    return t;
}

const char* ToString(Ease ease) {
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // an ease added without a name.
    switch (ease) {
        case Ease::Unset:
            return "Unset";
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace eng::tween
