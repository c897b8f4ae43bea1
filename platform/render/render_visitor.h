#pragma once
// The world half of the render hook (the UI kit's CanvasVisitor is the other): a visitor
// sees each camera in draw order and, inside it, every renderer that camera shows, bottom
// to top. Items are valid during the call only.
#include "platform/core/math.h"
#include "platform/physics2d/bounds.h"

namespace eng::camera {
class Camera;
}

namespace eng::render {

class Renderer;

struct RenderItem {
    const camera::Camera* camera = nullptr;
    const Renderer* renderer = nullptr;
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    float distance = 0;  // of the bounds' centre in front of the camera
    Bounds bounds;       // world space
    Rect screenRect;     // the bounds on screen, pixels
    Color color;         // the renderer's draw colour
};

class RenderVisitor {
  public:
    virtual ~RenderVisitor() = default;
    // rank: 1 for the first camera drawn, then 2, ...
    virtual void BeginCamera(const camera::Camera& /*camera*/, int /*rank*/) {}
    virtual void VisitRenderer(const RenderItem& item) = 0;
    virtual void EndCamera(const camera::Camera& /*camera*/) {}
};

}  // namespace eng::render
