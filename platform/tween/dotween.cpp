/*
 * Writes the two start-up options into the current manager's settings.
 */
#include "platform/tween/dotween.h"

namespace eng::tween {

void DOTween::Init(bool useSafeMode, LogBehaviour logBehaviour) {
    TweenSettings& s = Settings();
    s.safeMode = useSafeMode;
    s.logBehaviour = logBehaviour;
}

}  // namespace eng::tween
