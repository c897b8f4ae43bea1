/*
 * Moves a Vector3 through a list of offsets from its start value, and builds such lists for shakes
 * and punches. A builder makes the offsets and durations, the core takes them over, and Startup
 * reads the start value that the offsets are added to. Render finds the segment under the play
 * head from scratch, so jumps and backward play need no special care.
 */
#include "platform/tween/keyframe_tween_core.h"

#include <algorithm>
#include <cmath>

namespace eng::tween::detail {
namespace {

float Range(std::mt19937& random, float lo, float hi) {
    // Spelled out (not std::uniform_real_distribution) so shakes repeat on every library.
    double u = static_cast<double>(random()) / 4294967296.0;
    return lo + (hi - lo) * static_cast<float>(u);
}

Vector3 FromAngle(float degrees, float magnitude) {
    float rad = degrees * Mathf::Deg2Rad;
    return {magnitude * std::cos(rad), magnitude * std::sin(rad), 0.0f};
}

Vector3 ClampMagnitude(Vector3 v, float max) {
    float m = v.magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
}

int Iterations(int vibrato, float duration) {
    // At least two, so there is a move out and a move home: vibrato 10 over 0.5 seconds gives 5.
    return std::max(static_cast<int>(vibrato * duration), 2);
}

std::vector<float> Durations(int count, float duration, bool growing) {
    std::vector<float> out(static_cast<size_t>(count));
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        float perc = static_cast<float>(i + 1) / static_cast<float>(count);
        out[static_cast<size_t>(i)] =
            growing ? duration * perc : duration / static_cast<float>(count);
        sum += out[static_cast<size_t>(i)];
    }
    // Growing steps overshoot the total and are scaled back: 3 steps over 1 second start as 1/3,
    // 2/3 and 1, sum to 2, and become 1/6, 1/3 and 1/2.
    if (sum > 0) {
        for (auto& d : out) d *= duration / sum;
    }
    return out;
}

}  // namespace

Keyframes MakeShake(float duration, Vector3 strength, bool perAxis, int vibrato, float randomness,
                    bool fadeOut, std::mt19937& random) {
    Keyframes k;
    const int count = Iterations(vibrato, duration);
    k.durations = Durations(count, duration, fadeOut);
    // Without perAxis only strength.x counts, as the length of the moves.
    float magnitude = perAxis ? strength.magnitude() : strength.x;
    const float decay = magnitude / static_cast<float>(count);
    const float full = magnitude;
    float angle = Range(random, 0.0f, 360.0f);
    k.offsets.resize(static_cast<size_t>(count));
    // Stops one short: the last offset keeps the zero from resize, which brings the target home.
    for (int i = 0; i < count - 1; ++i) {
        // Each Range call advances the generator, so changing their order or number changes the
        // shake a given seed produces.
        if (i > 0) angle = angle - 180.0f + Range(random, -randomness, randomness);
        Quaternion turn = Quaternion::Euler(0.0f, Range(random, -randomness, randomness), 0.0f);
        Vector3 to;
        if (perAxis) {
            Vector3 dir = turn * FromAngle(angle, 1.0f);
            float share = full > 0 ? magnitude / full : 0.0f;
            to = Vector3{dir.x * strength.x, dir.y * strength.y, dir.z * strength.z} * share;
        } else {
            to = turn * FromAngle(angle, magnitude);
        }
        if (fadeOut) magnitude -= decay;
        k.offsets[static_cast<size_t>(i)] = to;
    }
    return k;
}

Keyframes MakePunch(float duration, Vector3 punch, int vibrato, float elasticity) {
    Keyframes k;
    const int count = Iterations(vibrato, duration);
    k.durations = Durations(count, duration, true);
    elasticity = Mathf::Clamp01(elasticity);
    float strength = punch.magnitude();
    const float decay = strength / static_cast<float>(count);
    k.offsets.resize(static_cast<size_t>(count));
    for (int i = 0; i < count - 1; ++i) {
        Vector3 to;
        if (i == 0) {
            to = punch;
        } else if (i % 2 != 0) {
            // A punch of length 1 with 4 moves and elasticity 0.5 gives offsets 1, -0.375, 0.5 and
            // 0.
            to = -ClampMagnitude(punch, strength * elasticity);
        } else {
            to = ClampMagnitude(punch, strength);
        }
        strength -= decay;
        k.offsets[static_cast<size_t>(i)] = to;
    }
    return k;
}

KeyframeTweenCore::KeyframeTweenCore(TweenManager& manager, std::function<Vector3()> getter,
                                     std::function<void(Vector3)> setter, Keyframes keys, float dur)
    : TweenerCore(manager),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      keys_(std::move(keys)) {
    duration = dur > 0 ? dur : 0;
}

bool KeyframeTweenCore::Startup() {
    start_ = getter_();
    return true;
}

void KeyframeTweenCore::Render(int /*cycle*/, float /*from*/, float to, UpdateMode /*mode*/) {
    const size_t n = keys_.offsets.size();
    // Writes the start value itself, free of rounding; a duration of 0 ends here at once.
    if (n == 0 || to >= duration) {
        setter_(start_);
        return;
    }
    float segmentStart = 0;
    size_t i = 0;
    // The bound on i keeps the last segment in use when rounding makes the durations sum to
    // slightly less than the tween's length.
    while (i + 1 < n && segmentStart + keys_.durations[i] <= to)
        segmentStart += keys_.durations[i++];
    const float d = keys_.durations[i];
    const float r = d > 0 ? std::min((to - segmentStart) / d, 1.0f) : 1.0f;
    const Vector3 a = i == 0 ? Vector3{} : keys_.offsets[i - 1];
    const Vector3 b = keys_.offsets[i];
    Vector3 v = start_ + Vector3::LerpUnclamped(a, b, EaseRatio(r));
    setter_(snapping ? detail::ValueOps<Vector3>::Snap(v) : v);
}

}  // namespace eng::tween::detail
