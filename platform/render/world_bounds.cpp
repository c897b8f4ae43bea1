/*
 * Turns a local box into the axis-aligned world box that holds its eight transformed corners,
 * since a rotation can make any of them the outermost.
 */
#include "platform/render/world_bounds.h"

#include "platform/core/transform.h"

namespace eng::render {

Bounds WorldBoundsOf(const Transform& t, const Bounds& local) {
    Vector3 lo = local.min(), hi = local.max();
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick hi over lo on x, y and z: i = 5 is (hi.x, lo.y, hi.z).
        Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vector3 w = t.TransformPoint(corner);
        if (first) {
            out = Bounds(w, {});
            first = false;
        } else {
            out.Encapsulate(w);
        }
    }
    return out;
}

}  // namespace eng::render
