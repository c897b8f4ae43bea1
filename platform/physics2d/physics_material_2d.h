#pragma once
// PhysicsMaterial2D: surface response of colliders. A collider's material wins over its
// body's; without either, friction 0.4 and no bounce. A contact uses the geometric mean
// of the two frictions and the larger bounciness.
#include <memory>
#include <string>

namespace eng::physics2d {

struct PhysicsMaterial2D {
    std::string name;
    float friction = 0.4f;
    float bounciness = 0.0f;  // restitution: 0 stops dead, 1 bounces back at full speed
};

using PhysicsMaterial2DPtr = std::shared_ptr<const PhysicsMaterial2D>;

}  // namespace eng::physics2d
