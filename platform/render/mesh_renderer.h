#pragma once
// MeshRenderer: draws geometry that another component builds (a skeleton, a mesh); that
// component sets the local bounds as its geometry changes. Tinted by its material.
#include <memory>

#include "platform/render/renderer.h"

namespace eng::render {

class MeshRenderer final : public Renderer {
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    const Bounds& localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& b) { localBounds_ = b; }
    Bounds bounds() const override;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<MeshRenderer>(*this);
    }

  private:
    Bounds localBounds_;
};

}  // namespace eng::render
