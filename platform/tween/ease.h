#pragma once
// The standard ease set (Penner's equations over normalised time, 0 → 0 and 1 → 1) and
// custom ease functions. Back takes an overshoot, Elastic an amplitude and a period.
#include <functional>

namespace eng::tween {

enum class Ease {
    Unset,  // the manager's default ease
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Normalised time in [0, 1] → eased ratio (0 at 0, 1 at 1; may leave [0, 1] in between).
using EaseFunction = std::function<float(float t)>;

struct EaseParams {
    static constexpr float kDefaultOvershoot = 1.70158f;
    float overshoot = kDefaultOvershoot;  // Back
    float amplitude = 1.0f;               // Elastic; below 1 counts as 1
    float period = 0.0f;                  // Elastic; 0 = 0.3 (In, Out) or 0.45 (InOut)
};

// Eased ratio at normalised time t. Unset evaluates as OutQuad.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

const char* ToString(Ease ease);

}  // namespace eng::tween
