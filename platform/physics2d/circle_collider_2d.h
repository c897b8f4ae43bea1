#pragma once
// CircleCollider2D: a circle of `radius` (local units) centred on the offset; the radius
// scales with the larger of the x and y scales.
#include <memory>

#include "platform/physics2d/collider_2d.h"

namespace eng::physics2d {

class CircleCollider2D final : public Collider2D {
  public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;

    float radius() const { return radius_; }
    // Negative radii are taken as 0; NaN, infinite or out-of-range ones are refused.
    void SetRadius(float r);

    Shape2D WorldShape() const override;
    Shape2D ScaledShape() const override;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CircleCollider2D>(*this);
    }

  private:
    // The radius as the transform scales it (both shapes share it).
    float ScaledRadius(const Transform& t) const;
    float radius_ = 0.5f;
};

}  // namespace eng::physics2d
