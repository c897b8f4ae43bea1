#pragma once
// The numbers the 2D simulation takes. Box2D aborts the process on some non-finite values
// (its own assertions) and silently breaks a body on others, so every number bound for it
// is checked first: positions and angles (set, moved, teleported by moving the transform,
// or where a body is made), velocities, forces, torques and impulses, gravity, collider
// sizes, radii, offsets and scales. A NaN, an infinity or a value past the bounds below is
// refused with one log line (until a sound value comes again), and whatever it would have
// changed keeps its last good value.
#include <string_view>

#include "platform/core/math.h"

namespace eng::physics2d {

// Positions, sizes, radii and offsets (world units), angles (degrees), linear and angular
// speeds.
inline constexpr float kMaxMagnitude = 1e9f;
// Forces, torques and impulses.
inline constexpr float kMaxForce = 1e18f;
// Each component of gravity, and a body's gravity scale.
inline constexpr float kMaxGravity = 1e6f;

// Within [-limit, limit]: false for NaN and infinities.
constexpr bool IsSound(float v, float limit = kMaxMagnitude) {
    return v >= -limit && v <= limit;
}
constexpr bool IsSound(Vector2 v, float limit = kMaxMagnitude) {
    return IsSound(v.x, limit) && IsSound(v.y, limit);
}

// The one log line of a refused number: whose, what, and the value.
void LogRefused(std::string_view owner, std::string_view what, float value);
void LogRefused(std::string_view owner, std::string_view what, Vector2 value);

}  // namespace eng::physics2d
