/*
 * Divides the renderer's world size by the collider's absolute world scale, so a width of 4 under
 * a scale of -2 gives a size of 2.
 */
#include "platform/render/collider_fit.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/render/renderer.h"

namespace eng::render {

bool FitBoxCollider2DToRenderer(physics2d::BoxCollider2D& collider, const Renderer& renderer) {
    if (!renderer.drawsSomething()) return false;
    const Transform* t = collider.transform();
    if (!t) return false;
    const Bounds b = renderer.bounds();
    const Vector3 scale = t->lossyScale();
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    // Written as negated comparisons so that a NaN scale is refused along with zero. Both setters
    // run after the last check.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(b.size.x) || !std::isfinite(b.size.y))
        return false;
    const Vector3 centre = t->InverseTransformPoint(b.center);
    collider.SetSize({b.size.x / sx, b.size.y / sy});
    collider.SetOffset({centre.x, centre.y});
    return true;
}

}  // namespace eng::render
