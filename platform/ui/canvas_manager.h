#pragma once
// CanvasManager: the per-run registry of enabled canvases (a Runtime service). It keeps the
// draw order, answers raycasts, maps between screen and canvas space, and runs the render
// hook: visitors added with AddVisitor see every canvas and graphic, bottom to top, in
// FramePhase::Render (or on demand with Visit), so a renderer plugs in without touching
// the kits. Root screen-space canvases follow a change of the screen size at the start of
// the next frame (FramePhase::Input), whether or not anything raycasts.
// Raycast: the graphics under a screen point that are raycast targets, active and
// enabled, with a non-degenerate rectangle containing the point, and accepted by every
// ICanvasRaycastFilter above them (canvas groups, masks; the walk stops after a canvas
// with overrideSorting, and canvas groups above one with ignoreParentGroups are not
// asked). Results are ordered topmost first. A raycast sizes the root canvases and runs the
// queued layout first.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event_data.h"

namespace eng {
class Runtime;
}

namespace eng::ui {

class Canvas;
class Graphic;

// The camera seam: where a screen point lands on a camera or world canvas, and back.
// The default is identity (screen pixels are world units, z ignored).
class CanvasCameraProjection {
  public:
    virtual ~CanvasCameraProjection() = default;
    virtual std::optional<Vector3> ScreenToWorld(const Canvas& canvas,
                                                 Vector2 screenPoint) const = 0;
    virtual Vector2 WorldToScreen(const Canvas& canvas, Vector3 worldPoint) const = 0;
};

// One graphic as a renderer should draw it.
struct DrawItem {
    const Canvas* canvas = nullptr;  // the sorting canvas
    const Graphic* graphic = nullptr;
    int depth = 0;
    Rect screenRect;               // axis-aligned bounds in screen pixels
    Color color;                   // color * tint * canvas-group alpha, effects applied
    std::optional<Rect> clipRect;  // intersection of the masks above, screen pixels
    bool culled = false;           // entirely clipped away
};

class CanvasVisitor {
  public:
    virtual ~CanvasVisitor() = default;
    virtual void BeginCanvas(const Canvas& /*canvas*/, int /*rank*/) {}
    virtual void VisitGraphic(const DrawItem& item) = 0;
    virtual void EndCanvas(const Canvas& /*canvas*/) {}
};

class CanvasManager {
  public:
    explicit CanvasManager(Runtime& runtime);
    ~CanvasManager();
    CanvasManager(const CanvasManager&) = delete;
    CanvasManager& operator=(const CanvasManager&) = delete;

    // The CanvasManager of the current Runtime (throws std::logic_error without one).
    static CanvasManager& Current();

    // Called by Canvas on enable / disable.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    std::vector<Canvas*> canvases() const;

    // Drives the rectangles of root screen-space canvases from the screen.
    void UpdateCanvases();
    // Rebuilds the draw order (canvas ranks and graphic depths). Raycast and Visit do it.
    void RebuildDrawOrder();

    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // Screen point -> world point on the canvas's plane (nullopt: the ray misses it).
    std::optional<Vector3> ScreenToWorld(const Canvas& canvas, Vector2 screenPoint) const;
    Vector2 WorldToScreen(const Canvas& canvas, Vector3 worldPoint) const;
    void SetCameraProjection(std::shared_ptr<CanvasCameraProjection> projection);

    int AddVisitor(std::shared_ptr<CanvasVisitor> visitor);
    void RemoveVisitor(int id);
    void Visit(CanvasVisitor& visitor);

  private:
    struct Bucket;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::ui
