#pragma once
// Cloud: the data of one drifting background cloud (no behaviour of its own).
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace Brevik::Util {

struct Cloud {
    float m_MoveSpeed = 0;
    eng::Ref<eng::GameObject> m_Cloud;
    eng::Ref<eng::GameObject> m_CloudFollower;
    eng::Vector3 m_OriginalLocalPos;
};

}  // namespace Brevik::Util
