#pragma once
// Renderer: base of everything drawn in the world (sprites, text, meshes). While enabled
// and active it is registered with the RenderManager, which draws it through every
// camera whose culling mask has its object's layer and whose view its bounds touch.
// Draw order within a camera: sorting layer value, then sortingOrder (lower first), then
// distance from the camera (farther first), then the order renderers were enabled.
// A new kind of renderer derives from this and gives its bounds.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/physics2d/bounds.h"
#include "platform/render/material.h"

namespace eng::render {

class Renderer : public Behaviour {
  public:
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    // Position of the layer in the run's SortingLayers ("Default"'s for unknown names).
    int sortingLayerValue() const;
    int sortingOrder() const { return sortingOrder_; }
    // Clamped to the engine's 16-bit range.
    void SetSortingOrder(int order);

    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m) { material_ = std::move(m); }

    // World-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // The colour it is tinted with (white unless the kind says otherwise).
    virtual Color drawColor() const;
    // False when there is nothing to draw (a sprite renderer without a sprite).
    virtual bool drawsSomething() const { return true; }

    // Whether some camera showed it in the last frame's render pass.
    bool isVisible() const { return visible_; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Renderer() = default;
    Renderer(const Renderer& other);

  private:
    friend class RenderManager;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    MaterialPtr material_;
    bool visible_ = false;
    bool registered_ = false;
};

}  // namespace eng::render
