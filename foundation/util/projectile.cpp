/*
 * Puts the marker type into the reflection registry under the string templates use for it.
 */
#include "foundation/util/projectile.h"

#include "platform/reflect/registry.h"

namespace Brevik::Util {

void Projectile::RegisterType() {
    eng::reflect::Registry::Register<Projectile>("Projectile");
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::Projectile, "Projectile")
