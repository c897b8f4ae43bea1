/*
 * Maps the stored local box through the object's current transform on each call.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/transform.h"
#include "platform/render/world_bounds.h"

namespace eng::render {

Bounds MeshRenderer::bounds() const {
    return WorldBoundsOf(*transform(), localBounds_);
}

}  // namespace eng::render
