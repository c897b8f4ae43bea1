/*
 * Schedules the destruction of its own object when Start runs, so the delay has to be set before
 * then, for instance through the reflected field.
 */
#include "foundation/util/self_destruct.h"

#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"

namespace Brevik::Util {

void SelfDestruct::Start() {
    eng::Object::Destroy(gameObject(), selfdestruct_in);
}

void SelfDestruct::Reflect(eng::reflect::TypeBuilder<SelfDestruct>& t) {
    t.Field("selfdestruct_in", &SelfDestruct::selfdestruct_in);
}

void SelfDestruct::RegisterType() {
    eng::reflect::Registry::Register<SelfDestruct>("SelfDestruct");
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::SelfDestruct, "SelfDestruct")
