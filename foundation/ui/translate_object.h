#pragma once
// TranslateObject: sweeps its object between x = -7 and x = 7 at 2 units a second of game
// time; y and z stay.
#include "platform/core/behaviour.h"

namespace Brevik::Util {

class TranslateObject : public eng::Behaviour {
  public:
    void Update() override;
};

}  // namespace Brevik::Util
