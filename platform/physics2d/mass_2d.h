#pragma once
// How a body's mass spreads over its shapes: by area, about the centre of mass the areas
// give. The one place the kit computes it, for the simulation and Rigidbody2D::inertia().
#include <span>

#include "platform/core/math.h"

namespace eng::physics2d {

struct MassPart {
    Vector2 center;
    float area = 0;
    float unitInertia = 0;  // per unit mass, about the part's own centre

    static MassPart Box(Vector2 center, Vector2 halfSize);
    static MassPart Circle(Vector2 center, float radius);
};

struct MassSpread {
    Vector2 center;     // of mass
    float inertia = 0;  // about it
};

// `mass` spread over `parts` by area. A set inertia (> 0) replaces the computed one;
// without any area the centre is the origin and the inertia is the mass itself.
MassSpread SpreadMass(float mass, float setInertia, std::span<const MassPart> parts);

}  // namespace eng::physics2d
