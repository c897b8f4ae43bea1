#pragma once
// RenderManager: the run's registry of enabled renderers and the world render hook (a
// Runtime service). In FramePhase::Render it works out which renderers each camera shows
// (culling mask, view, something to draw), marks them visible, and hands them to the
// visitors added with AddVisitor in draw order: cameras by depth, then per camera by
// sorting layer, sorting order, distance (farther first) and enable order. VisitFrame
// walks a whole frame bottom to top for a renderer that draws both worlds: the world
// through the cameras, then the UI kit's canvases (CanvasManager::Visit).
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/render_visitor.h"

namespace eng {
class Runtime;
}

namespace eng::ui {
class CanvasVisitor;
}

namespace eng::render {

class Renderer;

class RenderManager {
  public:
    explicit RenderManager(Runtime& runtime);
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Made on first use; throws std::logic_error without a Runtime.
    static RenderManager& Current();
    static RenderManager* Find();

    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    // Enabled, active renderers in the order they were enabled.
    std::vector<Renderer*> renderers() const;

    // What one camera shows, bottom to top.
    std::vector<RenderItem> Collect(const camera::Camera& camera) const;
    // Walks every camera now (also updates isVisible).
    void Visit(RenderVisitor& visitor);
    void VisitFrame(RenderVisitor& world, ui::CanvasVisitor& canvases);

    int AddVisitor(std::shared_ptr<RenderVisitor> visitor);
    void RemoveVisitor(int id);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::render
