#pragma once
// Helper for renderers: the world box around a local rectangle or box under a transform.
#include "platform/core/math.h"
#include "platform/physics2d/bounds.h"

namespace eng {
class Transform;
}

namespace eng::render {

Bounds WorldBoundsOf(const Transform& transform, const Bounds& local);

}  // namespace eng::render
