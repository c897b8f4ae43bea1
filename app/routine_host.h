#pragma once
// RoutineHost: an empty component whose only use is to run frame-stepped routines on its
// object (they stop with it). Templates name it "RoutineHost".
#include "platform/routine/mono_behaviour.h"

namespace Brevik::Util {

class RoutineHost : public eng::MonoBehaviour {
  public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost& other) = default;

    // Registers the component type by name for object templates (idempotent).
    static void RegisterType();
};

}  // namespace Brevik::Util
