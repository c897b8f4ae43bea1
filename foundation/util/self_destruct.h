#pragma once
// SelfDestruct: at start, has its own object destroyed after selfdestruct_in seconds of
// scaled time (0: at the end of that frame). Templates name it "SelfDestruct".
#include "platform/core/behaviour.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Util {

class SelfDestruct : public eng::Behaviour {
  public:
    SelfDestruct() = default;
    SelfDestruct(const SelfDestruct&) = default;

    float selfdestruct_in = 4.0f;

    void Start() override;

    static void Reflect(eng::reflect::TypeBuilder<SelfDestruct>& t);
    static void RegisterType();
};

}  // namespace Brevik::Util
