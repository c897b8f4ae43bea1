#pragma once
// Options of one TweenManager (one per Runtime). Tweens take the defaults when created.
#include <cstdint>

#include "platform/tween/ease.h"
#include "platform/tween/tween_types.h"

namespace eng::tween {

struct TweenSettings {
    // A tween whose target died (a destroyed Object, a getter or setter throwing) is
    // dropped: no further call-backs run, awaiters are released. Off: errors propagate.
    bool safeMode = true;
    Ease defaultEaseType = Ease::OutQuad;
    float defaultEaseOvershoot = EaseParams::kDefaultOvershoot;
    bool defaultAutoKill = true;
    bool defaultAutoPlay = true;
    LoopType defaultLoopType = LoopType::Restart;
    bool defaultTimeScaleIndependent = false;
    UpdateType defaultUpdateType = UpdateType::Normal;
    // Multiplies every tween's time, scaled or not.
    float timeScale = 1.0f;
    LogBehaviour logBehaviour = LogBehaviour::ErrorsOnly;
    // Seed of the manager's random source (shakes without a random source of their own).
    std::uint32_t randomSeed = 0x5EED1234u;
};

}  // namespace eng::tween
