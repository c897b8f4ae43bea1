#pragma once
// Canvas: the root of a drawn UI tree. Render modes:
//  ScreenSpaceOverlay  drawn over everything; its rectangle is the screen divided by the
//                      scale factor (CanvasScaler on the same object), and its world space
//                      is screen pixels (origin bottom-left).
//  ScreenSpaceCamera   as overlay but drawn by worldCamera, below every overlay canvas;
//                      the camera is a seam (CanvasManager::SetCameraProjection), identity
//                      until a camera kit supplies one.
//  WorldSpace          placed by its own transform; projected like a camera canvas.
// Draw order (and so the topmost raycast target): canvases by (camera/world before
// overlay, sortingOrder, hierarchy order); a nested canvas draws inside its parent unless
// overrideSorting, when it sorts on its own sortingOrder. Within a canvas, hierarchy
// order depth first (later siblings on top).
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"

namespace eng::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
  public:
    Canvas() = default;
    Canvas(const Canvas&) = default;
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int v) { sortingOrder_ = v; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }
    bool pixelPerfect() const { return pixelPerfect_; }
    void SetPixelPerfect(bool v) { pixelPerfect_ = v; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    // Opaque to this kit: the camera kit's component, read by its projection.
    Component* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    // No enabled Canvas above it.
    bool isRootCanvas() const;
    // Topmost enabled Canvas above (itself when root).
    Canvas* rootCanvas() const;
    // The canvas whose sorting this one uses: itself when root or overrideSorting.
    const Canvas* sortingCanvas() const;
    // Effective order: own when root or overriding, else the parent canvas's.
    int renderOrder() const;
    // Screen pixels per canvas unit (the scaler's factor; 1 without a scaler or in world space).
    float scaleFactor() const;
    RectTransform* rectTransform() const;

    // Drives a root screen-space canvas's rectangle from the screen and the scaler: size =
    // screen / scaleFactor, scale = scaleFactor, lower-left corner at the screen origin.
    void UpdateRect();

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterClone(const CloneContext& ctx) override { worldCamera_ = ctx.Map(worldCamera_); }

  private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    std::string sortingLayerName_ = "Default";
    bool pixelPerfect_ = false;
    float planeDistance_ = 100;
    float referencePixelsPerUnit_ = 100;
    Ref<Component> worldCamera_;
};

}  // namespace eng::ui
