#pragma once
// BoxCollider2D: a rectangle of `size` (local units) centred on the offset.
#include <memory>

#include "platform/physics2d/collider_2d.h"

namespace eng::physics2d {

class BoxCollider2D final : public Collider2D {
  public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;

    Vector2 size() const { return size_; }
    // Negative components are taken as their magnitude; NaN, infinite or out-of-range
    // ones are refused.
    void SetSize(Vector2 s);

    Shape2D WorldShape() const override;
    Shape2D ScaledShape() const override;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<BoxCollider2D>(*this);
    }

  private:
    // The size as the transform scales it (both shapes share it).
    Vector2 ScaledSize(const Transform& t) const;
    Vector2 size_{1, 1};
};

}  // namespace eng::physics2d
