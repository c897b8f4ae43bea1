#pragma once
// Waits in real time: the time since start-up, which ignores the time scale (it runs at
// time scale 0 too). Frame-loop only.
#include "platform/routine/routine.h"

namespace Brevik::Util {

class WaitUtil {
  public:
    // Ends in the first frame whose real time has reached the start time + seconds.
    static eng::Routine WaitUnscaled(float seconds);
};

}  // namespace Brevik::Util
