#pragma once
// Projectile: a marker component of projectile templates; it does nothing. Templates name
// it "Projectile".
#include "platform/core/behaviour.h"

namespace Brevik::Util {

class Projectile : public eng::Behaviour {
  public:
    Projectile() = default;
    Projectile(const Projectile&) = default;

    static void RegisterType();
};

}  // namespace Brevik::Util
