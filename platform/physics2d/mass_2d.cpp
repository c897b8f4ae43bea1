/*
 * Computes a body's centre of mass and inertia in two passes over its parts, since the second
 * needs the total area and centroid from the first.
 */
#include "platform/physics2d/mass_2d.h"

namespace eng::physics2d {

MassPart MassPart::Box(Vector2 center, Vector2 h) {
    // h holds half sizes: (1, 0.5) gives area 2 and unit inertia (4 + 1) / 12.
    return {center, 4 * h.x * h.y, (4 * h.x * h.x + 4 * h.y * h.y) / 12.0f};
}

MassPart MassPart::Circle(Vector2 center, float r) {
    return {center, Mathf::PI * r * r, 0.5f * r * r};
}

MassSpread SpreadMass(float mass, float setInertia, std::span<const MassPart> parts) {
    MassSpread out;
    out.inertia = mass;
    float total = 0;
    Vector2 centroid;
    for (const MassPart& p : parts) {
        total += p.area;
        centroid += p.center * p.area;
    }
    if (total > 0) {
        centroid = centroid / total;
        float inertia = 0;
        for (const MassPart& p : parts) {
            float m = mass * p.area / total;
            // Parallel axis theorem: a part away from the centroid adds its mass times the squared
            // distance.
            inertia += m * (p.unitInertia + (p.center - centroid).sqrMagnitude());
        }
        out.center = centroid;
        // A vanishing inertia leaves the mass, set above, as the fallback.
        if (inertia > 1e-9f) out.inertia = inertia;
    }
    if (setInertia > 0) out.inertia = setInertia;
    return out;
}

}  // namespace eng::physics2d
