#pragma once
// SmoothDamp for vectors: glides `current` towards `target` as a critically damped spring
// that arrives in about smoothTime, never overshooting; `velocity` carries the motion from
// call to call. The change of one call is limited to maxSpeed x smoothTime. A step that is
// not positive leaves current as it is.
#include "platform/core/math.h"

namespace eng {

inline Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0)) return current;
    smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 goal = target;
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    if (change.sqrMagnitude() > maxChange * maxChange) change = change.normalized() * maxChange;
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 out = target + (change + temp) * decay;
    // Past the goal: stop on it.
    if (Vector3::Dot(goal - current, out - goal) > 0) {
        out = goal;
        velocity = Vector3{};
    }
    return out;
}

}  // namespace eng
