/*
 * Ties the component class to its type name, by call and by macro.
 */
#include "app/routine_host.h"

#include "platform/reflect/registry.h"

namespace Brevik::Util {

void RoutineHost::RegisterType() {
    eng::reflect::Registry::Register<RoutineHost>("RoutineHost");
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::RoutineHost, "RoutineHost")
